#include "src/stages/crowd_base_animation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "src/core/game_manager.h"
#include "src/persistence/settings.h"

void CrowdBaseAnimation::OnEnable() {
    onToggleEffect = Settings::OnToggleEffect.Subscribe([this] { Settings_OnToggleEffect(); });
}

void CrowdBaseAnimation::OnDisable() { onToggleEffect.Reset(); }

void CrowdBaseAnimation::Start() { Play(); }

CrowdBaseAnimation::Piece CrowdBaseAnimation::FindItem(const std::string& path) {
    engine::GameObject* child = gameObject()->Find(path);
    if (!child) {
        engine::Log::Warning(
            engine::Log::Cat("Crowd piece '", path, "' is missing under '", gameObject()->name, "'; it will not bob"));
        return nullptr;
    }
    items.emplace_back(child, child->transform.localPosition);
    return child;
}

void CrowdBaseAnimation::Play() {
    if (!GameManager::EffectsOn()) return;
    StopAllRoutines();
    for (const Item& item : items) StartRoutine(Queue(item));
}

void CrowdBaseAnimation::Settings_OnToggleEffect() {
    if (GameManager::EffectsOn()) {
        Play();
    } else {
        StopAllRoutines();
    }
}

engine::Routine CrowdBaseAnimation::Queue(Item item) {
    co_await engine::EndOfFrame{};
    StartRoutine(Animation(item));
}

engine::Routine CrowdBaseAnimation::Animation(Item item) { return Bob(std::move(item), false); }

engine::Routine CrowdBaseAnimation::BackAnimation(Item item) { return Bob(std::move(item), true); }

engine::Routine CrowdBaseAnimation::Bob(Item item, bool fall) {
    const Piece& piece = item.first;
    if (!piece) co_return;
    const float duration = engine::Random::Range(minTime, maxTime);
    const glm::vec3 rest = item.second;
    // Every rise starts from rest, so a piece frozen in the air drops back at once; a fall starts
    // from wherever the piece is.
    const glm::vec3 start = fall ? piece->transform.localPosition : rest;
    const glm::vec3 destination = fall ? rest : rest + glm::vec3(0.0f, engine::Random::Range(minJump, maxJump), 0.0f);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!piece) co_return;
        elapsed += engine::Time::deltaTime;
        piece->transform.localPosition = glm::mix(start, destination, std::min(elapsed / duration, 1.0f));
        co_await engine::EndOfFrame{};
    }
    if (!piece) co_return;
    piece->transform.localPosition = destination;
    // A zero-length movement would chain rise and fall forever within one frame.
    if (duration <= 0.0f) co_await engine::EndOfFrame{};
    StartRoutine(fall ? Animation(item) : BackAnimation(item));
}
