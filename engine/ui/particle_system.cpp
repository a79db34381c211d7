#include "engine/ui/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

std::shared_ptr<Sprite> ParticleSystem::DefaultSprite() {
    static const std::shared_ptr<Sprite> dot = Sprite::FromSvgText("particle-dot", R"svg(
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs><radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>
  <stop offset="0.45" stop-color="#fff" stop-opacity="0.85"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
  <circle cx="32" cy="32" r="32" fill="url(#g)"/>
</svg>)svg",
                                                                   64.0f);  // one world unit across
    return dot;
}

float ParticleSystem::Random01() {
    // splitmix64: small, fast and the same on every platform.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleSystem::Awake() {
    state_ = seed;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() { emitting_ = true; }

void ParticleSystem::Stop() {
    emitting_ = false;
    emitDebt_ = 0.0f;
}

void ParticleSystem::Emit(int count) {
    const glm::vec3 origin = transform()->position();
    for (int i = 0; i < count; ++i) EmitOne(origin);
}

void ParticleSystem::EmitOne(const glm::vec3& origin) {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const float angle = (direction + (Random01() * 2.0f - 1.0f) * spread) * std::numbers::pi_v<float> / 180.0f;
    const float v = RandomIn(speed);
    Particle p;
    p.position = origin;
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v, 0.0f};
    p.age = 0.0f;
    p.lifetime = std::max(RandomIn(lifetime), 0.001f);
    p.rotation = Random01() * 360.0f;
    p.spin = RandomIn(spin);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (dt <= 0.0f) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += glm::vec3(gravity, 0.0f) * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_ || rate <= 0.0f) return;
    emitDebt_ += rate * dt;
    const glm::vec3 origin = transform()->position();
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        EmitOne(origin);
    }
}

Bounds ParticleSystem::bounds() const {
    Bounds box{transform()->position(), glm::vec3(0.0f)};
    const float half = std::max(startSize, endSize) * 0.5f;
    for (const Particle& p : particles_) {
        box.Encapsulate(p.position - glm::vec3(half, half, 0.0f));
        box.Encapsulate(p.position + glm::vec3(half, half, 0.0f));
    }
    return box;
}

void ParticleSystem::Render(RenderContext& context, const glm::mat4& world) {
    (void)world;  // particles live in world space
    if (particles_.empty()) return;
    const std::shared_ptr<Sprite> picture = sprite ? sprite : DefaultSprite();
    if (!picture) return;
    // One texture for the whole system at the largest size any particle reaches.
    const float largest = std::max(startSize, endSize);
    const glm::vec2 aspect = picture->size() / std::max(picture->size().x, picture->size().y);
    const glm::ivec2 pixels = context.SteppedPixels(aspect * largest, glm::vec2(1.0f));
    const CachedTexture* texture = context.textures().ForSprite(*picture, pixels.x, pixels.y);
    if (!texture) return;
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = startSize + (endSize - startSize) * t;
        if (size <= 0.0f) continue;
        const Color color = Color::Lerp(startColor, endColor, t);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
        if (p.rotation != 0.0f && (spin.min != 0.0f || spin.max != 0.0f))
            m = glm::rotate(m, glm::radians(p.rotation), glm::vec3(0.0f, 0.0f, 1.0f));
        const glm::vec2 half = aspect * size * 0.5f;
        context.DrawQuad(*texture, m, -half, half, color);
    }
}

}  // namespace engine
