#include "src/scoring/effect_manager.h"

#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "src/core/game_manager.h"
#include "src/persistence/settings.h"

namespace {

void SetEmission(engine::ParticleSystem* particles, bool on) {
    if (!particles) return;
    // Off also means off once the effect wakes up, whichever component woke first.
    if (!on) particles->playOnAwake = false;
    if (on && !particles->isEmitting()) particles->Play();
    if (!on && particles->isEmitting()) particles->Stop();
}

void SetAnimation(engine::Animation* animation, bool on) {
    if (!animation) return;
    if (!on) animation->playAutomatically = false;
    if (on && !animation->IsPlaying()) {
        animation->Stop();
        animation->Play();
    } else if (!on && animation->IsPlaying()) {
        animation->Stop();
    }
}

}  // namespace

engine::ParticleSystem* EffectManager::ParticleSystem() {
    if (!particleSystem) particleSystem = GetComponent<engine::ParticleSystem>();
    return particleSystem.Get();
}

void EffectManager::Awake() {
    if (PlayOnAwake) Settings_OnToggleEffect();
}

void EffectManager::OnEnable() {
    onToggleEffect = Settings::OnToggleEffect.Subscribe([this] { Settings_OnToggleEffect(); });
}

void EffectManager::OnDisable() { onToggleEffect.Reset(); }

void EffectManager::Settings_OnToggleEffect() {
    const bool on = GameManager::EffectsOn();
    switch (effectKind) {
        case EffectKind::Particle: SetEmission(ParticleSystem(), on); break;
        case EffectKind::Animation: SetAnimation(GetComponent<engine::Animation>(), on); break;
        case EffectKind::MultipleParticles:
            for (auto* particles : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
                SetEmission(particles, on);
            }
            break;
        case EffectKind::MultipleAnimations:
            for (auto* animation : gameObject()->GetComponentsInChildren<engine::Animation>(true)) {
                SetAnimation(animation, on);
            }
            break;
    }
}
