// NoteObject: the falling ball that shows one released chart entry. It is placed above its pad's
// target, fades in, falls in step with the visual clock, changes look when hit, fades out and
// goes back to the note pool. The stage's last note announces its own recycling.
#pragma once

#include <glm/glm.hpp>
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

namespace engine {
class AudioSource;
class GameObject;
class SpriteRenderer;
}  // namespace engine
class Drum;
class NoteLane;

class NoteObject : public engine::Component {
public:
    static constexpr const char* TEMPLATE = "Prefabs/Note";
    static constexpr float startYPosition = 6.5f;      // world units above the target where a note starts
    static constexpr float alphachangeCounter = 0.5f;  // seconds of the fade-in

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Event<> OnLastNote;
    };
    // Raised when the stage's last note has been recycled.
    static inline engine::Event<>& OnLastNote = engine::Context<State>().OnLastNote;

    std::shared_ptr<Drum> drum;
    engine::Ref<NoteLane> pad;  // the pad of the drum's index in the scene's kit; none without one
    engine::SpriteRenderer* purpleBall = nullptr;  // the unhit look, child "Purple"
    engine::SpriteRenderer* yellowBall = nullptr;  // the hit look, child "Yellow"
    engine::SpriteRenderer* currentSprite = nullptr;
    engine::GameObject* particle = nullptr;  // child "ElectricityBoltParticle"
    glm::vec3 startPos{0.0f};
    glm::vec3 targetPosition{0.0f};
    engine::Color newColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color destColor = engine::Color::WHITE;
    engine::AudioSource* source = nullptr;
    int64_t soundFrame = -1;  // the DSP frame its scheduled sound starts on, once scheduled
    bool isHide = false;
    bool isActive = true;
    bool pointsRecorded = false;
    bool playSound = false;

    bool PointsRecorded() const { return pointsRecorded; }
    bool PlaySound() const { return playSound; }
    void SetPlaySound(bool value) { playSound = value; }

    void Init(std::shared_ptr<Drum> newDrum, NoteLane* drumPad);
    void Move(float time);
    void AfterClick();
    // Has its pad score the note as it leaves play (auto-player) or count its miss; true when that
    // miss reached the misses limit. Ending the stage is the caller's decision. A note without a
    // pad scores nothing.
    bool ResetNote();
    engine::Routine HideAnimation(float time);
    engine::Routine AlphaChange(float destinationAlpha, float time);
    void AfterHide();
    void StopAnimations();

    // Registers the note template: the note with its two looks and its hit effect.
    static void RegisterTemplate();

protected:
    void Awake() override;
    void OnDisable() override;
};
