#include "engine/render/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

Bounds RectTransform::WorldBounds() const {
    return WorldBoundsOfRect(transform()->localToWorldMatrix(), localMin(), localMax());
}

}  // namespace engine
