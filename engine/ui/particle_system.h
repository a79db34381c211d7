// ParticleSystem: an emitter of short-lived sprites. While emission is on it emits `rate`
// particles per second from its object's position; each lives a random lifetime, flies at a random
// speed in a direction within `spread` degrees around `direction`, falls with `gravity`, and changes
// colour and size from their start to their end values over its life. Switching emission off stops
// new particles; those already out live to the end of their life. Particles move in world space
// (a moving emitter leaves a trail) and are drawn like a sprite renderer, so sortingOrder applies.
//
// Each system draws its randomness from its own generator (seeded by `seed`), so effects do not
// disturb the game's one random sequence and a run stays repeatable with effects on or off.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    struct Range {
        float min;
        float max;
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float rotation;  // degrees
        float spin;      // degrees per second
    };

    std::shared_ptr<Sprite> sprite;  // null: a soft round dot
    float rate = 20.0f;              // particles per second while emitting
    Range lifetime{0.8f, 1.2f};      // seconds
    Range speed{1.0f, 2.0f};         // world units per second
    float direction = 90.0f;         // degrees, 0 = +x, 90 = up
    float spread = 30.0f;            // degrees on each side of the direction
    glm::vec2 gravity{0.0f};         // world units per second squared
    Range spin{0.0f, 0.0f};          // degrees per second
    Color startColor = Color::WHITE;
    Color endColor = Color::WHITE.WithAlpha(0.0f);
    float startSize = 0.2f;  // world units
    float endSize = 0.0f;
    int maxParticles = 500;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    uint32_t seed = 1;

    // Emission on and off: on emits at `rate`; off lets the living particles finish.
    void Play();
    void Stop();
    bool isEmitting() const { return emitting_; }
    // Emits `count` particles at once (bursts), whether emission is on or off.
    void Emit(int count);
    // Removes every particle at once.
    void Clear() { particles_.clear(); }
    // True while emitting or while particles are alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    Bounds bounds() const override;
    void Render(RenderContext& context, const glm::mat4& world) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float Random01();
    float RandomIn(Range r) { return r.min + (r.max - r.min) * Random01(); }
    void EmitOne(const glm::vec3& origin);
    static std::shared_ptr<Sprite> DefaultSprite();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitDebt_ = 0.0f;  // fractional particles owed to the rate
    uint64_t state_ = 0;
};

}  // namespace engine
