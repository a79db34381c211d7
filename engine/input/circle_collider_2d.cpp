/*
 * Tests points in local space and bounds the circle by its enclosing square.
 */
#include "engine/input/circle_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

bool CircleCollider2D::OverlapPoint(const glm::vec3& world) const {
    const glm::vec2 local = ToLocal(world) - offset;
    // Comparing squares avoids a root; a point on the rim counts as inside.
    return glm::dot(local, local) <= radius * radius;
}

Bounds CircleCollider2D::bounds() const {
    return WorldBoundsOfRect(transform()->localToWorldMatrix(), offset - glm::vec2(radius), offset + glm::vec2(radius));
}

}  // namespace engine
