// EffectManager: put on a decorative particle effect or animation; switches it on and off with the
// player's Effects setting, so weak devices can run without them. Switching particles off stops
// new ones at once and lets those already out finish their life.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/particle_system.h"

class EffectManager : public engine::Component {
public:
    enum class EffectKind { Particle = 0, Animation = 1, MultipleParticles = 2, MultipleAnimations = 3 };

    EffectKind effectKind = EffectKind::Particle;
    // Apply the setting as soon as the component is created.
    bool PlayOnAwake = true;

    // The particle system of the same object, looked up on first use.
    engine::ParticleSystem* ParticleSystem();

    void Settings_OnToggleEffect();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Subscription onToggleEffect;
};
