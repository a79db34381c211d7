// Renderer: the base of every component that draws (sprites, texts, particles). The render system
// draws the renderers of active objects in draw order: sorting order ascending, then world z
// descending (farther from the camera first), then hierarchy order (depth first by sibling index).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/bounds.h"

namespace engine {

class RenderContext;

class Renderer : public Component {
public:
    int sortingOrder = 0;

    // The world-space box that the renderer covers now.
    virtual Bounds bounds() const = 0;
    // Draws with the object's world matrix (computed once per frame by the render system).
    virtual void Render(RenderContext& context, const glm::mat4& world) = 0;
};

}  // namespace engine
