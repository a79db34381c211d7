#include "engine/render/render_context.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float RenderContext::ScaleStep(float scale) {
    constexpr float MIN_STEP = 1.0f / 8.0f;
    constexpr float MAX_STEP = 8.0f;
    scale = std::clamp(std::abs(scale), MIN_STEP, MAX_STEP);
    // Exactly 1 stays 1 (the common case); others go up to the next power of sqrt(2).
    const float steps = std::ceil(std::log2(scale) * 2.0f - 1e-4f);
    return std::pow(2.0f, steps * 0.5f);
}

static int PixelSide(float units, float pixelsPerUnit) {
    constexpr int MAX_PIXELS = 4096;
    // Clamped while still a float: a huge or NaN size must not reach the integer conversion.
    const float pixels = units * pixelsPerUnit;
    if (!(pixels >= 1.0f)) return 1;
    return static_cast<int>(std::lround(std::min(pixels, static_cast<float>(MAX_PIXELS))));
}

glm::ivec2 RenderContext::ExactPixels(glm::vec2 localSize, glm::vec2 worldScale) const {
    const float ppu = view_.pixelsPerUnit() * textureScale_;
    return {PixelSide(localSize.x * std::abs(worldScale.x), ppu), PixelSide(localSize.y * std::abs(worldScale.y), ppu)};
}

glm::ivec2 RenderContext::SteppedPixels(glm::vec2 localSize, glm::vec2 worldScale) const {
    const float ppu = view_.pixelsPerUnit() * textureScale_;
    return {PixelSide(localSize.x * ScaleStep(worldScale.x), ppu),
            PixelSide(localSize.y * ScaleStep(worldScale.y), ppu)};
}

bool RenderContext::Settled(glm::ivec2 exact, SizeHistory& history) {
    if (history.exact == glm::ivec2(0)) {
        history = {exact, SETTLE_FRAMES};  // first drawn: nothing to settle
    } else if (history.exact == exact) {
        history.sameFrames = std::min(history.sameFrames + 1, SETTLE_FRAMES);
    } else {
        history = {exact, 0};
    }
    return history.sameFrames >= SETTLE_FRAMES;
}

glm::ivec2 RenderContext::PixelsFor(glm::vec2 localSize, glm::vec2 worldScale, SizeHistory& history) const {
    const glm::ivec2 exact = ExactPixels(localSize, worldScale);
    return Settled(exact, history) ? exact : SteppedPixels(localSize, worldScale);
}

void RenderContext::DrawQuad(const CachedTexture& texture, const glm::mat4& world, glm::vec2 localMin,
                             glm::vec2 localMax, const Color& color, bool flipX, bool flipY) {
    if (color.a <= 0.0f) return;
    if (canvas_) {
        DrawOnCanvas(texture, world, localMin, localMax, color, flipX, flipY);
    } else {
        DrawOnRenderer(texture, world, localMin, localMax, color, flipX, flipY);
    }
}

void RenderContext::DrawOnCanvas(const CachedTexture& texture, const glm::mat4& world, glm::vec2 localMin,
                                 glm::vec2 localMax, const Color& color, bool flipX, bool flipY) {
    if (!texture.picture || texture.width < 1 || texture.height < 1) return;
    // The picture's first pixel is its top left corner: local (min x, max y) unless mirrored.
    const float left = flipX ? localMax.x : localMin.x, right = flipX ? localMin.x : localMax.x;
    const float top = flipY ? localMin.y : localMax.y, bottom = flipY ? localMax.y : localMin.y;
    auto onScreen = [&](float x, float y) { return view_.WorldToScreen(world * glm::vec4(x, y, 0.0f, 1.0f)); };
    const glm::vec2 corner = onScreen(left, top);
    const glm::vec2 across = onScreen(right, top) - corner;
    const glm::vec2 down = onScreen(left, bottom) - corner;
    if (glm::length(across) < 0.01f || glm::length(down) < 0.01f) return;
    ++drawCalls_;
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    PictureMap map{corner, across / w, down / h};
    const bool upright = std::abs(across.y) < 0.01f && std::abs(down.x) < 0.01f && across.x > 0.0f && down.y > 0.0f;
    if (upright && std::abs(across.x - w) < 1.0f && std::abs(down.y - h) < 1.0f) {
        // Rasterised for this very size: copied pixel for pixel on whole pixels, as crisp as it was made.
        const glm::vec2 center = corner + (across + down) * 0.5f;
        map = {{std::round(center.x - w * 0.5f), std::round(center.y - h * 0.5f)}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    }
    canvas_->Draw(texture.canvasPicture(), map, color);
}

void RenderContext::DrawOnRenderer(const CachedTexture& cached, const glm::mat4& world, glm::vec2 localMin,
                                   glm::vec2 localMax, const Color& color, bool flipX, bool flipY) {
    SDL_Texture* texture = cached.texture;
    if (!texture) return;
    const glm::vec3 origin = world * glm::vec4(localMin, 0.0f, 1.0f);
    const glm::vec3 axisX = world * glm::vec4(localMax.x - localMin.x, 0.0f, 0.0f, 0.0f);
    const glm::vec3 axisY = world * glm::vec4(0.0f, localMax.y - localMin.y, 0.0f, 0.0f);
    const float ppu = view_.pixelsPerUnit();
    const float width = glm::length(glm::vec2(axisX)) * ppu;
    const float height = glm::length(glm::vec2(axisY)) * ppu;
    if (width < 0.01f || height < 0.01f) return;

    const glm::vec2 center = view_.WorldToScreen(origin + (axisX + axisY) * 0.5f);
    // A mirrored transform (negative scale on one axis) shows the texture upside down in local y.
    const bool mirrored = axisX.x * axisY.y - axisX.y * axisY.x < 0.0f;
    const double degrees = -std::atan2(axisX.y, axisX.x) * 180.0 / std::numbers::pi;

    SDL_SetTextureColorMod(texture, Color::Byte(color.r), Color::Byte(color.g), Color::Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Color::Byte(color.a));
    SDL_FRect rect{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrored) ? SDL_FLIP_VERTICAL : 0);
    ++drawCalls_;
    if (flip == 0 && std::abs(degrees) < 0.01) {
        // An upright texture rasterised for this very size is copied pixel for pixel, on whole
        // pixels: crisp, and the software back end's fastest path.
        const int textureWidth = cached.width, textureHeight = cached.height;
        if (std::abs(static_cast<float>(textureWidth) - width) < 1.0f &&
            std::abs(static_cast<float>(textureHeight) - height) < 1.0f) {
            rect = {std::round(center.x - static_cast<float>(textureWidth) * 0.5f),
                    std::round(center.y - static_cast<float>(textureHeight) * 0.5f), static_cast<float>(textureWidth),
                    static_cast<float>(textureHeight)};
            CopyPixelForPixel(cached, rect, Color::Byte(color.a) < 255);
            return;
        }
        SDL_RenderCopyF(renderer_, texture, nullptr, &rect);
        return;
    }
    SDL_RenderCopyExF(renderer_, texture, nullptr, &rect, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// The opaque band goes in its own copy with blending off; the rows above and below it blend as
// usual. Whole rows of a pixel-for-pixel copy meet without a seam.
void RenderContext::CopyPixelForPixel(const CachedTexture& cached, const SDL_FRect& rect, bool faded) {
    constexpr int MIN_BAND_ROWS = 16;  // below this the extra copies cost more than they save
    SDL_Texture* texture = cached.texture;
    const int top = cached.opaqueTop;
    const int bottom = cached.opaqueBottom;
    if (faded || bottom - top < MIN_BAND_ROWS || cached.height != static_cast<int>(rect.h)) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &rect);
        return;
    }
    auto copyRows = [&](int from, int to) {
        if (to <= from) return;
        const SDL_Rect source{0, from, cached.width, to - from};
        const SDL_FRect target{rect.x, rect.y + static_cast<float>(from), rect.w, static_cast<float>(to - from)};
        SDL_RenderCopyF(renderer_, texture, &source, &target);
    };
    copyRows(0, top);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    copyRows(top, bottom);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    copyRows(bottom, cached.height);
}

}  // namespace engine
