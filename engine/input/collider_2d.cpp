#include "engine/input/collider_2d.h"

#include "engine/core/game_object.h"

namespace engine {

glm::vec2 Collider2D::ToLocal(const glm::vec3& world) const {
    // Only x and y matter: project the point onto the object's plane along z.
    glm::mat4 m = transform()->localToWorldMatrix();
    const glm::vec3 origin = m[3];
    const glm::vec2 ax = glm::vec2(m[0]), ay = glm::vec2(m[1]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    if (det == 0.0f) return glm::vec2(1e30f);  // a collapsed object covers nothing
    const glm::vec2 d = glm::vec2(world) - glm::vec2(origin);
    return {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
}

}  // namespace engine
