// RectTransform: a rectangle on an object, in its local units, for the things that lay out inside
// a box: a text wraps to the box's width and aligns inside it; a box collider without its own size
// takes it; a slider's track runs along it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/bounds.h"

namespace engine {

class RectTransform : public Component {
public:
    glm::vec2 size{0.0f};
    // Where the object's origin sits in the rectangle, as a fraction from its bottom left.
    glm::vec2 pivot{0.5f, 0.5f};

    glm::vec2 localMin() const { return -pivot * size; }
    glm::vec2 localMax() const { return (glm::vec2(1.0f) - pivot) * size; }
    glm::vec2 localCenter() const { return (localMin() + localMax()) * 0.5f; }
    Bounds WorldBounds() const;
};

}  // namespace engine
