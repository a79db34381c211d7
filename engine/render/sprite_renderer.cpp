#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_context.h"

namespace engine {

Bounds WorldBoundsOfRect(const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax) {
    const glm::vec3 first = world * glm::vec4(localMin, 0.0f, 1.0f);
    Bounds box{first, glm::vec3(0.0f)};
    box.Encapsulate(world * glm::vec4(localMax.x, localMin.y, 0.0f, 1.0f));
    box.Encapsulate(world * glm::vec4(localMin.x, localMax.y, 0.0f, 1.0f));
    box.Encapsulate(world * glm::vec4(localMax, 0.0f, 1.0f));
    return box;
}

glm::vec2 SpriteRenderer::drawSize() const {
    if (size.x > 0.0f && size.y > 0.0f) return size;
    return sprite ? sprite->size() : glm::vec2(0.0f);
}

glm::vec2 SpriteRenderer::localMin() const {
    const glm::vec2 pivot = sprite ? sprite->pivot : glm::vec2(0.5f);
    return -pivot * drawSize();
}

glm::vec2 SpriteRenderer::localMax() const {
    const glm::vec2 pivot = sprite ? sprite->pivot : glm::vec2(0.5f);
    return (glm::vec2(1.0f) - pivot) * drawSize();
}

Bounds SpriteRenderer::bounds() const {
    const glm::mat4 world = transform()->localToWorldMatrix();
    if (!sprite) return {glm::vec3(world[3]), glm::vec3(0.0f)};
    return WorldBoundsOfRect(world, localMin(), localMax());
}

void SpriteRenderer::Render(RenderContext& context, const glm::mat4& world) {
    if (!sprite || color.a <= 0.0f) return;
    const glm::vec2 scale{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1]))};
    const glm::ivec2 pixels = context.PixelsFor(drawSize(), scale, sizes_);
    const CachedTexture* texture = context.textures().ForSprite(*sprite, pixels.x, pixels.y);
    if (!texture) return;
    context.DrawQuad(*texture, world, localMin(), localMax(), color, flipX, flipY);
}

}  // namespace engine
