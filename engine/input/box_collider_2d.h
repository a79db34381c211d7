// BoxCollider2D: a rectangular touch area in the object's local units. Without a size of its own it
// takes the object's RectTransform, else its sprite's drawn rectangle, else one unit square.
#pragma once

#include "engine/input/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{0.0f};

    // The size in effect (see above).
    glm::vec2 effectiveSize() const;
    glm::vec2 effectiveCenter() const;
    bool OverlapPoint(const glm::vec3& world) const override;
    Bounds bounds() const override;
};

}  // namespace engine
