// CircleCollider2D: a round touch area of `radius` local units around the offset (an ellipse when
// the object is scaled unevenly).
#pragma once

#include "engine/input/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(const glm::vec3& world) const override;
    Bounds bounds() const override;
};

}  // namespace engine
