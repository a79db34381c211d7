// ClipRect: limits what is drawn of an object and everything below it to a rectangle of the
// object's local space (`size` around `offset`, taken at the object's world position and scale,
// unrotated). Carousels use it so items that move past their view are cut at its edges. Clips
// nest: a renderer under two clips is drawn inside both. Touches are not clipped.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class ClipRect : public Component {
public:
    glm::vec2 size{0.0f};
    glm::vec2 offset{0.0f};

    // The rectangle in world units.
    void WorldRect(glm::vec2& min, glm::vec2& max) const;
};

}  // namespace engine
