// RenderContext: what a renderer needs while it draws one frame: where it draws (an SDL renderer,
// or a Canvas the CPU draws on), the camera's view, the texture cache and the texture resolution.
// DrawQuad places a texture over a rectangle of an object's local space, following the object's
// world position, rotation about z, scale and mirroring.
#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/texture_cache.h"

namespace engine {

class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, const CameraView& view, TextureCache& textures, float textureScale)
        : renderer_(renderer), view_(view), textures_(textures), textureScale_(textureScale) {}
    RenderContext(Canvas& canvas, const CameraView& view, TextureCache& textures, float textureScale)
        : renderer_(nullptr), canvas_(&canvas), view_(view), textures_(textures), textureScale_(textureScale) {}

    // Exactly one of the two is set.
    SDL_Renderer* sdl() const { return renderer_; }
    Canvas* canvas() const { return canvas_; }
    const CameraView& view() const { return view_; }
    TextureCache& textures() { return textures_; }
    // 1 normally, 0.5 when textures run at half resolution.
    float textureScale() const { return textureScale_; }

    // Pixel sizes at which to rasterise a picture of `localSize` world units under a world scale.
    // Exact: what the screen shows, so the texture is copied pixel for pixel (crisp, and the
    // fastest copy). Stepped: the scale rounded up to a power of the square root of two, for
    // pictures whose size changes from frame to frame: an animated scale then reuses a few
    // textures instead of rasterising every frame, and is never magnified by more than that.
    glm::ivec2 ExactPixels(glm::vec2 localSize, glm::vec2 worldScale) const;
    glm::ivec2 SteppedPixels(glm::vec2 localSize, glm::vec2 worldScale) const;
    // What a renderer remembers of its sizes from frame to frame.
    struct SizeHistory {
        glm::ivec2 exact{0};  // the exact size of the last frame
        int sameFrames = 0;   // how many frames in a row it has not changed
    };
    // A size must hold this many frames before an animated picture gets an exact texture again:
    // a pulse pausing at its ends for a frame or two would otherwise rasterise at each of them.
    static constexpr int SETTLE_FRAMES = 6;
    // Exact for the first size seen and for one that has settled, stepped while it changes.
    glm::ivec2 PixelsFor(glm::vec2 localSize, glm::vec2 worldScale, SizeHistory& history) const;
    // Records this frame's exact size; true when it is the first seen or has held SETTLE_FRAMES.
    static bool Settled(glm::ivec2 exact, SizeHistory& history);
    static float ScaleStep(float scale);

    // A band of fully opaque rows, when copied pixel for pixel and not faded, is drawn without
    // blending.
    void DrawQuad(const CachedTexture& texture, const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax,
                  const Color& color, bool flipX = false, bool flipY = false);

    int drawCalls() const { return drawCalls_; }

private:
    void DrawOnRenderer(const CachedTexture& texture, const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax,
                        const Color& color, bool flipX, bool flipY);
    void DrawOnCanvas(const CachedTexture& texture, const glm::mat4& world, glm::vec2 localMin, glm::vec2 localMax,
                      const Color& color, bool flipX, bool flipY);
    void CopyPixelForPixel(const CachedTexture& texture, const SDL_FRect& rect, bool faded);

    SDL_Renderer* renderer_;
    Canvas* canvas_ = nullptr;
    CameraView view_;
    TextureCache& textures_;
    float textureScale_;
    int drawCalls_ = 0;
};

}  // namespace engine
