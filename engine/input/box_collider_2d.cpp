/*
 * Tests points and computes world bounds for a box that fits itself to the object when no size is
 * set. Both queries combine effectiveSize with effectiveCenter, so these two must check the same
 * sources in the same order; otherwise the box would take its size from one source and its centre
 * from another.
 */
#include "engine/input/box_collider_2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

glm::vec2 BoxCollider2D::effectiveSize() const {
    // Both sides must be positive: a size of (2, 0) counts as unset and is ignored whole.
    if (size.x > 0.0f && size.y > 0.0f) return size;
    if (const auto* rect = GetComponent<RectTransform>(); rect && rect->size.x > 0.0f && rect->size.y > 0.0f)
        return rect->size;
    if (const auto* sprite = GetComponent<SpriteRenderer>(); sprite && sprite->sprite) return sprite->drawSize();
    return glm::vec2(1.0f);
}

glm::vec2 BoxCollider2D::effectiveCenter() const {
    if (size.x > 0.0f && size.y > 0.0f) return offset;
    // A fitted box also follows the fitted thing's pivot.
    if (const auto* rect = GetComponent<RectTransform>(); rect && rect->size.x > 0.0f && rect->size.y > 0.0f)
        return offset + rect->localCenter();
    if (const auto* sprite = GetComponent<SpriteRenderer>(); sprite && sprite->sprite)
        return offset + (sprite->localMin() + sprite->localMax()) * 0.5f;
    return offset;
}

bool BoxCollider2D::OverlapPoint(const glm::vec3& world) const {
    const glm::vec2 local = ToLocal(world) - effectiveCenter();
    const glm::vec2 half = effectiveSize() * 0.5f;
    // Inclusive, so a point exactly on an edge hits.
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

Bounds BoxCollider2D::bounds() const {
    const glm::vec2 half = effectiveSize() * 0.5f;
    const glm::vec2 c = effectiveCenter();
    return WorldBoundsOfRect(transform()->localToWorldMatrix(), c - half, c + half);
}

}  // namespace engine
