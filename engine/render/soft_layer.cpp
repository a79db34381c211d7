#include "engine/render/soft_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/render_context.h"

namespace engine {

namespace {

std::vector<uint8_t>& ShownColumns() {
    static std::vector<uint8_t> columns;  // kept between calls: drawing happens on one thread
    return columns;
}

// The runs [from, to) of columns of `area` over a band of its rows that have any pixel not fully
// transparent, widened by a column each side so that the stretched picture keeps its soft edge;
// runs closer than GAP_COLUMNS are joined (a copy of its own costs more than a few clear columns).
std::vector<std::pair<int, int>> ShownRuns(const Canvas& canvas, const SDL_Rect& area, int top, int rows) {
    constexpr int GAP_COLUMNS = 6;
    // Which columns hold anything over these rows, found a row at a time (rows are contiguous).
    std::vector<uint8_t>& shown = ShownColumns();
    shown.assign(static_cast<size_t>(area.w), 0);
    for (int y = top; y < top + rows; ++y) {
        const uint32_t* row = canvas.row(area.y + y) + area.x;
        for (int x = 0; x < area.w; ++x) shown[static_cast<size_t>(x)] |= static_cast<uint8_t>((row[x] >> 24) != 0);
    }
    std::vector<std::pair<int, int>> runs;
    int start = -1, lastShown = -1;
    for (int x = 0; x < area.w; ++x) {
        if (!shown[static_cast<size_t>(x)]) continue;
        if (start >= 0 && x - lastShown > GAP_COLUMNS) {
            runs.emplace_back(std::max(0, start - 1), std::min(area.w, lastShown + 2));
            start = -1;
        }
        if (start < 0) start = x;
        lastShown = x;
    }
    if (start >= 0) runs.emplace_back(std::max(0, start - 1), std::min(area.w, lastShown + 2));
    return runs;
}

}  // namespace

void SoftLayer::DrawMembers(RenderContext& context) {
    for (const Member& m : members_) m.renderer->Render(context, m.world);
}

void SoftLayer::Render(RenderContext& context, const glm::mat4& world) {
    (void)world;
    const CameraView& view = context.view();
    const float scale = std::clamp(resolution, 0.05f, 1.0f);
    if (members_.empty()) return;
    Canvas* frame = context.canvas();
    if (scale >= 1.0f || !frame) {
        small_.Release();
        DrawMembers(context);
        return;
    }
    CameraView small = view;
    small.origin = {0.0f, 0.0f};
    small.pixelWidth = std::max(1, static_cast<int>(std::ceil(static_cast<float>(view.pixelWidth) * scale)));
    small.pixelHeight = std::max(1, static_cast<int>(std::ceil(static_cast<float>(view.pixelHeight) * scale)));

    // Only the rectangle the members cover is cleared, drawn and laid over the frame.
    const Bounds box = bounds();
    const glm::vec2 a = small.WorldToScreen({box.min().x, box.max().y, 0.0f});
    const glm::vec2 b = small.WorldToScreen({box.max().x, box.min().y, 0.0f});
    SDL_Rect area{std::max(0, static_cast<int>(std::floor(a.x)) - 1), std::max(0, static_cast<int>(std::floor(a.y)) - 1),
                  0, 0};
    area.w = std::min(small.pixelWidth, static_cast<int>(std::ceil(b.x)) + 1) - area.x;
    area.h = std::min(small.pixelHeight, static_cast<int>(std::ceil(b.y)) + 1) - area.y;
    if (area.w <= 0 || area.h <= 0) return;
    if (!small_.Allocate(small.pixelWidth, small.pixelHeight, false)) {
        DrawMembers(context);
        return;
    }
    small_.SetClip(area);
    small_.Fill(0u);
    RenderContext inner(small_, small, context.textures(), context.textureScale());
    DrawMembers(inner);

    const float back = 1.0f / scale;
    auto screenX = [&](int x) { return static_cast<int>(std::lround(view.origin.x + static_cast<float>(x) * back)); };
    auto screenY = [&](int y) { return static_cast<int>(std::lround(view.origin.y + static_cast<float>(y) * back)); };
    const CanvasPicture picture = small_.picture();
    // Bands of rows, each laid over the frame in runs of columns that hold something: the clear
    // space between cones and beams costs nothing.
    for (int top = 0; top < area.h; top += BAND_ROWS) {
        const int rows = std::min(BAND_ROWS, area.h - top);
        const int y0 = screenY(area.y + top), y1 = screenY(area.y + top + rows);
        for (const auto& [from, to] : ShownRuns(small_, area, top, rows)) {
            const int x0 = screenX(area.x + from), x1 = screenX(area.x + to);
            frame->DrawScaled(picture, view.origin, back, {x0, y0, x1 - x0, y1 - y0});
        }
    }
}

}  // namespace engine
