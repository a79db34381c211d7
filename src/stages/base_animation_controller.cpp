#include "src/stages/base_animation_controller.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "src/core/game_manager.h"
#include "src/persistence/settings.h"

void BaseAnimationController::OnEnable() {
    onToggleEffect = Settings::OnToggleEffect.Subscribe([this] { Settings_OnToggleEffect(); });
}

void BaseAnimationController::OnDisable() { onToggleEffect.Reset(); }

void BaseAnimationController::Start() { Play(); }

BaseAnimationController::Item BaseAnimationController::FindItem(const std::string& name) {
    engine::GameObject* child = gameObject()->Find(name);
    if (!child) {
        engine::Log::Warning(
            engine::Log::Cat("Show item '", name, "' is missing under '", gameObject()->name, "'; it will not swing"));
        return nullptr;
    }
    transformList.push_back(child);
    return child;
}

void BaseAnimationController::Play() {
    if (!GameManager::EffectsOn()) return;
    StopAllRoutines();
    for (const Item& item : transformList) StartRoutine(Queue(item));
}

void BaseAnimationController::Stop() { StopAllRoutines(); }

void BaseAnimationController::Settings_OnToggleEffect() {
    if (GameManager::EffectsOn()) {
        Play();
    } else {
        Stop();
    }
}

engine::Routine BaseAnimationController::Queue(Item item) {
    co_await engine::EndOfFrame{};
    StartRoutine(Animation(item));
}

engine::Routine BaseAnimationController::Animation(Item item) { return Swing(item, false); }

engine::Routine BaseAnimationController::BackAnimation(Item item) { return Swing(item, true); }

engine::Routine BaseAnimationController::Swing(Item item, bool back) {
    if (!item) co_return;
    const float duration = engine::Random::Range(minTime, maxTime);
    const glm::quat start = item->transform.localRotation;
    glm::quat target{1.0f, 0.0f, 0.0f, 0.0f};
    if (!back) {
        const int angle = engine::Random::Range(minRotatnion, maxRotation);
        // Keeps whatever tilt the item has out of the screen plane (none for our show pieces)
        // and turns it about z.
        target = glm::quat(glm::radians(glm::vec3(start.x, start.y, static_cast<float>(angle))));
    }
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!item) co_return;
        elapsed += engine::Time::deltaTime;
        item->transform.localRotation = glm::slerp(start, target, std::min(elapsed / duration, 1.0f));
        co_await engine::EndOfFrame{};
    }
    co_await engine::NextFrame{};
    StartRoutine(back ? Animation(item) : BackAnimation(item));
}
