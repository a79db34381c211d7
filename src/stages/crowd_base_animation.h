// CrowdBaseAnimation: makes a fixed set of crowd pieces bob. A piece jumps from where it stands
// to a height drawn at random and comes down again, endlessly, for as long as the player keeps
// effects on; each jump and each landing draws its own timing. Subclasses fill the items from named children.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class CrowdBaseAnimation : public engine::Component {
public:
    using Piece = engine::Ref<engine::GameObject>;
    // A bobbing piece with its rest position (its local position when it was found).
    using Item = std::pair<Piece, glm::vec3>;

    // Kept in the order the pieces were found, so a fixed seed gives the same show every run.
    std::vector<Item> items;
    float minJump = 0.5f;   // lowest rise, parent's units along y
    float maxJump = 0.75f;  // highest rise
    float minTime = 0.5f;   // seconds of one rise or fall
    float maxTime = 0.75f;

    // Starts every piece bobbing, unless effects are off. Movements already running are stopped
    // first so a piece is never driven by two routines at once.
    void Play();
    void Settings_OnToggleEffect();

    engine::Routine Queue(Item item);
    // Rises from the rest position, then starts BackAnimation.
    engine::Routine Animation(Item item);
    // Falls from where the piece is to its rest position, then starts Animation.
    engine::Routine BackAnimation(Item item);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Finds the child at `path` and records its rest position; a missing one is logged and left out.
    Piece FindItem(const std::string& path);

private:
    engine::Routine Bob(Item item, bool fall);

    engine::Subscription onToggleEffect;
};
