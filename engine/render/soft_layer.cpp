#include "engine/render/soft_layer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/render_context.h"

namespace engine {

namespace {

bool SoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Blending onto a clear texture leaves colours multiplied by their coverage; laid over the frame
// with ordinary blending they must be divided by it again.
void Unpremultiply(std::vector<uint32_t>& pixels) {
    for (uint32_t& p : pixels) {
        const uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto channel = [&](int shift) { return std::min<uint32_t>(255, (((p >> shift) & 0xffu) * 255 + a / 2) / a); };
        p = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
}

// The runs [from, to) of columns of a band of rows that have any pixel not fully transparent,
// widened by a column each side so that the stretched picture keeps its soft edge; runs closer
// than GAP_COLUMNS are joined (a copy of its own costs more than a few clear columns).
std::vector<std::pair<int, int>> ShownRuns(const std::vector<uint32_t>& pixels, int width, int top, int rows) {
    constexpr int GAP_COLUMNS = 6;
    std::vector<std::pair<int, int>> runs;
    int start = -1, lastShown = -1;
    for (int x = 0; x < width; ++x) {
        bool shown = false;
        for (int y = top; y < top + rows && !shown; ++y) shown = (pixels[static_cast<size_t>(y) * width + x] >> 24) != 0;
        if (!shown) continue;
        if (start >= 0 && x - lastShown > GAP_COLUMNS) {
            runs.emplace_back(std::max(0, start - 1), std::min(width, lastShown + 2));
            start = -1;
        }
        if (start < 0) start = x;
        lastShown = x;
    }
    if (start >= 0) runs.emplace_back(std::max(0, start - 1), std::min(width, lastShown + 2));
    return runs;
}

}  // namespace

void SoftLayer::DrawMembers(RenderContext& context) {
    for (const Member& m : members_) m.renderer->Render(context, m.world);
}

void SoftLayer::Render(RenderContext& context, const glm::mat4& world) {
    (void)world;
    SDL_Renderer* sdl = context.sdl();
    const CameraView& view = context.view();
    const float scale = std::clamp(resolution, 0.05f, 1.0f);
    if (members_.empty()) return;
    if (scale >= 1.0f || !SoftwareRenderer(sdl)) {
        DrawMembers(context);
        return;
    }
    CameraView small = view;
    small.origin = {0.0f, 0.0f};
    small.pixelWidth = std::max(1, static_cast<int>(std::ceil(static_cast<float>(view.pixelWidth) * scale)));
    small.pixelHeight = std::max(1, static_cast<int>(std::ceil(static_cast<float>(view.pixelHeight) * scale)));

    // Only the rectangle the members cover is read back and laid over the frame.
    const Bounds box = bounds();
    const glm::vec2 a = small.WorldToScreen({box.min().x, box.max().y, 0.0f});
    const glm::vec2 b = small.WorldToScreen({box.max().x, box.min().y, 0.0f});
    SDL_Rect area{std::max(0, static_cast<int>(std::floor(a.x)) - 1), std::max(0, static_cast<int>(std::floor(a.y)) - 1),
                  0, 0};
    area.w = std::min(small.pixelWidth, static_cast<int>(std::ceil(b.x)) + 1) - area.x;
    area.h = std::min(small.pixelHeight, static_cast<int>(std::ceil(b.y)) + 1) - area.y;
    if (area.w <= 0 || area.h <= 0) return;

    bool fresh = false;
    const std::string key = std::to_string(reinterpret_cast<uintptr_t>(this));
    const CachedTexture* target =
        context.textures().ForTarget("soft:" + key, small.pixelWidth, small.pixelHeight, fresh);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    if (!target || SDL_SetRenderTarget(sdl, target->texture) != 0) {
        DrawMembers(context);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderFillRect(sdl, &area);
    RenderContext inner(sdl, small, context.textures(), context.textureScale());
    DrawMembers(inner);
    pixels_.resize(static_cast<size_t>(area.w) * area.h);
    const bool read = SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), area.w * 4) == 0;
    SDL_SetRenderTarget(sdl, previous);
    if (!read) return;
    Unpremultiply(pixels_);

    const CachedTexture* picture = context.textures().ForPixels("soft-picture:" + key, area.w, area.h, pixels_.data());
    if (!picture) return;
    const float back = 1.0f / scale;
    // Bands of rows, each laid over the frame in runs of columns that hold something: the clear
    // space between cones and beams costs nothing.
    for (int top = 0; top < area.h; top += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, area.h - top);
        for (const auto& [from, to] : ShownRuns(pixels_, area.w, top, rows)) {
            const SDL_Rect source{from, top, to - from, rows};
            const SDL_FRect onScreen{view.origin.x + static_cast<float>(area.x + from) * back,
                                     view.origin.y + static_cast<float>(area.y + top) * back,
                                     static_cast<float>(to - from) * back, static_cast<float>(rows) * back};
            SDL_RenderCopyF(sdl, picture->texture, &source, &onScreen);
        }
    }
}

}  // namespace engine
