// Collider2D: the touch area of an object. Touches land on the topmost enabled collider under the
// pointer (topmost by the draw order of the object's renderer, see HitTest). Switching a collider
// off (SetEnabled(false)) makes its object untouchable.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/bounds.h"

namespace engine {

class Collider2D : public Component {
public:
    // Offset of the area's centre from the object's origin, in local units.
    glm::vec2 offset{0.0f};

    // Whether a world point (its z ignored) lies inside the area.
    virtual bool OverlapPoint(const glm::vec3& world) const = 0;
    virtual Bounds bounds() const = 0;

protected:
    // The world point in this object's local plane.
    glm::vec2 ToLocal(const glm::vec3& world) const;
};

}  // namespace engine
