// BaseAnimationController: swings a fixed list of show pieces (light beams, lasers) about the
// screen's z axis. Each item turns to a random angle, back to upright, and again, for as long as
// the player's Effects setting is on; every movement draws its own duration and angle, so items
// started together drift apart at once. Subclasses fill the list from named children.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class BaseAnimationController : public engine::Component {
public:
    using Item = engine::Ref<engine::GameObject>;

    // The items to swing, in the order their movements start.
    std::vector<Item> transformList;
    int minRotatnion = -30;  // degrees, inclusive
    int maxRotation = 30;    // degrees, exclusive
    float minTime = 1.0f;    // seconds of one movement
    float maxTime = 2.0f;

    // Starts every item swinging, unless effects are off. Movements already running are stopped
    // first so an item is never driven by two routines at once.
    void Play();
    // Stops every movement of this component; the items stay at their current angle.
    void Stop();
    void Settings_OnToggleEffect();

    engine::Routine Queue(Item item);
    // Turns to a new random angle, then starts BackAnimation.
    engine::Routine Animation(Item item);
    // Turns back to upright, then starts Animation.
    engine::Routine BackAnimation(Item item);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Finds the child `name` of this object for the list; a missing one is logged and left out.
    Item FindItem(const std::string& name);

private:
    engine::Routine Swing(Item item, bool back);

    engine::Subscription onToggleEffect;
};
