// LayerRenderer: a renderer that stands for every renderer of its object's subtree. The render
// system hands it those renderers (its members) in their own draw order, each with its world
// matrix, and draws the layer where its farthest member would stand; the layer decides how the
// members reach the frame (StaticLayer: once into a texture; SoftLayer: at a fraction of the
// screen's resolution).
#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace engine {

class LayerRenderer : public Renderer {
public:
    struct Member {
        Renderer* renderer;
        glm::mat4 world;
    };
    // Sets the layer's members and where each draws; the render system calls it every frame.
    void SetMembers(std::vector<Member> members) { members_ = std::move(members); }

    Bounds bounds() const override;

protected:
    std::vector<Member> members_;
};

}  // namespace engine
