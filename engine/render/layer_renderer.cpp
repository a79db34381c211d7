#include "engine/render/layer_renderer.h"

#include "engine/core/game_object.h"

namespace engine {

Bounds LayerRenderer::bounds() const {
    if (members_.empty()) return {glm::vec3(transform()->localToWorldMatrix()[3]), glm::vec3(0.0f)};
    Bounds box = members_.front().renderer->bounds();
    for (const Member& m : members_) {
        const Bounds b = m.renderer->bounds();
        box.Encapsulate(b.min());
        box.Encapsulate(b.max());
    }
    return box;
}

}  // namespace engine
