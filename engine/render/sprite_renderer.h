// SpriteRenderer: draws a sprite on its object, tinted by a colour (its alpha fades the sprite),
// optionally mirrored. The sprite is drawn at its own world size times the object's scale, or
// stretched to `size` when that is set (bars, backgrounds).
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::WHITE;
    bool flipX = false;
    bool flipY = false;
    // Local size in world units; zero means the sprite's own size.
    glm::vec2 size{0.0f};

    // Loads the sprite from resources (see Sprite::Load); a missing one leaves nothing drawn.
    void SetSprite(std::string_view path) { sprite = Sprite::Load(path); }

    glm::vec2 drawSize() const;
    // The rectangle drawn, in local units around the object's origin.
    glm::vec2 localMin() const;
    glm::vec2 localMax() const;

    Bounds bounds() const override;
    void Render(RenderContext& context, const glm::mat4& world) override;

private:
    RenderContext::SizeHistory sizes_;  // the pixel sizes of the last frames drawn
};

// The world-space box of a local rectangle under a world matrix.
Bounds WorldBoundsOfRect(const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax);

}  // namespace engine
