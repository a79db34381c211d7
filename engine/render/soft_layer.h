// SoftLayer: soft, blurry pictures (light cones, lasers' glow, haze) drawn together into one
// picture at a fraction of the screen's resolution and laid over the frame once, stretched back
// to full size. A frame drawn on the CPU pays for every pixel it blends and far more for every
// pixel it turns; at a third of the resolution the layer's members cost a ninth of it, and what
// they show has no sharp edge to lose. With a GPU the members are simply drawn at full resolution.
//
// Put it on the root object of the group; the renderers below it are its members, drawn in their
// own draw order, and the layer stands in the frame where its farthest member would.
#pragma once

#include "engine/render/canvas.h"
#include "engine/render/layer_renderer.h"

namespace engine {

class SoftLayer : public LayerRenderer {
public:
    // The fraction of the screen's resolution the members are drawn at.
    float resolution = 1.0f / 3.0f;

    void Render(RenderContext& context, const glm::mat4& world) override;

private:
    // Rows of the small picture laid over the frame together.
    static constexpr int BAND_ROWS = 12;

    void DrawMembers(RenderContext& context);
    Canvas small_;
};

}  // namespace engine
