// StaticLayer: the still picture at the back of a scene (a backdrop and the props standing on it),
// drawn into a texture once and copied onto each frame in one opaque copy, instead of drawing and
// blending every sprite of it again each frame. It is drawn again only when something in it
// changes: a sprite, its colour, size or mirroring, a transform, an object switched on or off, or
// the screen or the camera.
//
// Put it on the root object of the group. The sprite renderers below it are its members; they must
// lie behind everything else the scene draws, since the layer stands in for the frame's clear. A
// member of another kind (a text, particles) cannot tell when it changes, so a layer holding one
// simply draws its members directly every frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/canvas.h"
#include "engine/render/layer_renderer.h"

namespace engine {

class SpriteRenderer;

class StaticLayer : public LayerRenderer {
public:
    void Render(RenderContext& context, const glm::mat4& world) override;

    // How many times the layer has been drawn into its texture (tests, measurements).
    int64_t redraws() const { return redraws_; }

private:
    uint64_t Signature(const RenderContext& context, bool& cacheable) const;
    void DrawMembers(RenderContext& context);
    // The picture drawn on the CPU: kept in a canvas of the layer's own.
    void RenderOnCanvas(RenderContext& context, uint64_t signature);
    static uint32_t Background();

    Canvas picture_;
    uint64_t drawnSignature_ = 0;
    int64_t redraws_ = 0;
};

}  // namespace engine
