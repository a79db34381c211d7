// ClipRect: its world rectangle.
#include "engine/render/clip_rect.h"

#include "engine/core/game_object.h"

namespace engine {

void ClipRect::WorldRect(glm::vec2& min, glm::vec2& max) const {
    const glm::vec3 centre = transform()->position();
    const glm::vec3 scale = transform()->lossyScale();
    const glm::vec2 half = glm::abs(size * glm::vec2(scale)) * 0.5f;
    const glm::vec2 at = glm::vec2(centre) + offset * glm::vec2(scale);
    min = at - half;
    max = at + half;
}

}  // namespace engine
