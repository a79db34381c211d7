#include "engine/render/canvas.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int MIN_BAND_ROWS = 16;    // a shorter opaque band is not worth a copy of its own
constexpr int TURNED_BAND_ROWS = 8;  // rows of a turned picture drawn together

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

pixman_color_t PixmanColor(uint32_t argb) {
    auto wide = [](uint32_t byte) { return static_cast<uint16_t>(byte * 257u); };
    return {wide((argb >> 16) & 0xffu), wide((argb >> 8) & 0xffu), wide(argb & 0xffu), wide(argb >> 24)};
}

// A solid mask that fades by `alpha` (0..255), or null for none.
pixman_image_t* AlphaMask(uint8_t alpha) {
    if (alpha == 255) return nullptr;
    const pixman_color_t color = PixmanColor(static_cast<uint32_t>(alpha) << 24);
    return pixman_image_create_solid_fill(&color);
}

bool Near(float a, float b) { return std::abs(a - b) < 1e-4f; }

// Sampling the picture through `map` from canvas pixels: the inverse map in pixman's fixed point.
bool InverseTransform(const PictureMap& map, pixman_transform_t& out) {
    const double ux = map.axisU.x, uy = map.axisU.y, vx = map.axisV.x, vy = map.axisV.y;
    const double det = ux * vy - vx * uy;
    if (std::abs(det) < 1e-9) return false;
    const double a = vy / det, b = -vx / det, c = -uy / det, d = ux / det;
    const double ox = map.origin.x, oy = map.origin.y;
    pixman_transform_init_identity(&out);
    out.matrix[0][0] = pixman_double_to_fixed(a);
    out.matrix[0][1] = pixman_double_to_fixed(b);
    out.matrix[0][2] = pixman_double_to_fixed(-(a * ox + b * oy));
    out.matrix[1][0] = pixman_double_to_fixed(c);
    out.matrix[1][1] = pixman_double_to_fixed(d);
    out.matrix[1][2] = pixman_double_to_fixed(-(c * ox + d * oy));
    return true;
}

// The columns [from, to) of the convex polygon `corners` between canvas rows y0 and y1; empty
// (from >= to) when the polygon does not reach those rows.
std::pair<float, float> ColumnsBetween(const glm::vec2 (&corners)[4], float y0, float y1) {
    float from = 1e30f, to = -1e30f;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = corners[i], q = corners[(i + 1) % 4];
        if (p.y > q.y) std::swap(p, q);
        if (q.y < y0 || p.y > y1) continue;
        auto xAt = [&](float y) { return q.y - p.y < 1e-6f ? p.x : p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y); };
        const float a = xAt(std::max(p.y, y0)), b = xAt(std::min(q.y, y1));
        from = std::min({from, a, b});
        to = std::max({to, a, b});
    }
    return {from, to};
}

void ResetSampling(pixman_image_t* image) {
    pixman_image_set_transform(image, nullptr);
    pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_NONE);
}

}  // namespace

Canvas::~Canvas() {
    Release();
    if (scratchImage_) pixman_image_unref(scratchImage_);
}

void Canvas::Release() {
    if (image_) pixman_image_unref(image_);
    image_ = nullptr;
    owned_.clear();
    owned_.shrink_to_fit();
    width_ = height_ = 0;
}

bool Canvas::Wrap(uint32_t* pixels, int width, int height, int strideBytes, bool opaque) {
    if (image_ && owned_.empty() && pixman_image_get_data(image_) == pixels && width == width_ &&
        height == height_ && pixman_image_get_stride(image_) == strideBytes && opaque == opaque_)
        return true;
    Release();
    if (!pixels || width < 1 || height < 1) return false;
    image_ = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height, pixels, strideBytes);
    width_ = width;
    height_ = height;
    opaque_ = opaque;
    return image_ != nullptr;
}

bool Canvas::Allocate(int width, int height, bool opaque) {
    if (image_ && !owned_.empty() && width == width_ && height == height_ && opaque == opaque_) return true;
    Release();
    if (width < 1 || height < 1) return false;
    owned_.assign(static_cast<size_t>(width) * height, 0u);
    image_ = pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, width, height, owned_.data(),
                                      width * 4);
    width_ = width;
    height_ = height;
    opaque_ = opaque;
    return image_ != nullptr;
}

uint32_t* Canvas::row(int y) const {
    auto* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(image_));
    return reinterpret_cast<uint32_t*>(bytes + static_cast<ptrdiff_t>(y) * pixman_image_get_stride(image_));
}

CanvasPicture Canvas::picture() const {
    return {image_, width_, height_, 0, opaque_ ? height_ : 0};
}

uint32_t Canvas::Premultiplied(const Color& color) {
    const uint32_t a = Color::Byte(color.a);
    auto channel = [a](float c) { return (static_cast<uint32_t>(Color::Byte(c)) * a + 127u) / 255u; };
    return (a << 24) | (channel(color.r) << 16) | (channel(color.g) << 8) | channel(color.b);
}

SDL_Rect Canvas::Limits() const {
    SDL_Rect all{0, 0, width_, height_};
    if (!clip_) return all;
    SDL_Rect cut;
    return Intersect(all, *clip_, cut) ? cut : SDL_Rect{0, 0, 0, 0};
}

void Canvas::Fill(uint32_t argb, std::optional<SDL_Rect> rect) {
    if (!image_) return;
    SDL_Rect area = Limits();
    if (rect && !Intersect(area, *rect, area)) return;
    if (area.w <= 0 || area.h <= 0) return;
    pixman_fill(pixman_image_get_data(image_), pixman_image_get_stride(image_) / 4, 32, area.x, area.y, area.w, area.h,
                argb);
}

void Canvas::Copy(const CanvasPicture& picture, int x, int y) {
    SDL_Rect area;
    if (!image_ || !picture.image || !Intersect(Limits(), {x, y, picture.width, picture.height}, area)) return;
    pixman_image_composite32(PIXMAN_OP_SRC, picture.image, nullptr, image_, area.x - x, area.y - y, 0, 0, area.x,
                             area.y, area.w, area.h);
}

CanvasPicture Canvas::Tinted(const CanvasPicture& picture, const Color& tint) {
    const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
    if (!scratchImage_ || pixman_image_get_width(scratchImage_) != picture.width ||
        pixman_image_get_height(scratchImage_) != picture.height) {
        if (scratchImage_) pixman_image_unref(scratchImage_);
        // Grows to the largest tinted picture and stays: tints are drawn every frame.
        if (scratch_.size() < pixels) scratch_.resize(pixels);
        scratchImage_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, picture.width, picture.height, scratch_.data(),
                                                 picture.width * 4);
    }
    // Each channel multiplied by its own share of the tint: a component-alpha mask does exactly that.
    const pixman_color_t color = PixmanColor(Premultiplied(tint));
    pixman_image_t* mask = pixman_image_create_solid_fill(&color);
    pixman_image_set_component_alpha(mask, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, picture.image, mask, scratchImage_, 0, 0, 0, 0, 0, 0, picture.width,
                             picture.height);
    pixman_image_unref(mask);
    const bool opaque = Color::Byte(tint.a) == 255;
    return {scratchImage_, picture.width, picture.height, opaque ? picture.opaqueTop : 0,
            opaque ? picture.opaqueBottom : 0};
}

void Canvas::Draw(const CanvasPicture& original, const PictureMap& map, const Color& tint) {
    if (!image_ || !original.image || original.width < 1 || original.height < 1) return;
    const uint8_t alpha = Color::Byte(tint.a);
    if (alpha == 0) return;
    const bool white = Color::Byte(tint.r) == 255 && Color::Byte(tint.g) == 255 && Color::Byte(tint.b) == 255;
    const CanvasPicture picture = white ? original : Tinted(original, tint);
    pixman_image_t* mask = white ? AlphaMask(alpha) : nullptr;
    const SDL_Rect limits = Limits();

    const bool upright = Near(map.axisU.y, 0.0f) && Near(map.axisV.x, 0.0f);
    if (upright && original.width == 1 && original.height == 1) {
        if (mask) pixman_image_unref(mask);
        FillPlain(original, map, tint);
        return;
    }
    const bool ownSize = upright && Near(map.axisU.x, 1.0f) && Near(map.axisV.y, 1.0f) &&
                         Near(map.origin.x, std::round(map.origin.x)) && Near(map.origin.y, std::round(map.origin.y));
    if (ownSize) {
        // Copied pixel for pixel: no sampling at all, and the opaque rows go unblended.
        const int x = static_cast<int>(std::lround(map.origin.x));
        const int y = static_cast<int>(std::lround(map.origin.y));
        auto rows = [&](int from, int to, pixman_op_t op) {
            SDL_Rect area;
            if (to <= from || !Intersect(limits, {x, y + from, picture.width, to - from}, area)) return;
            pixman_image_composite32(op, picture.image, mask, image_, area.x - x, area.y - y, 0, 0, area.x, area.y,
                                     area.w, area.h);
        };
        const bool band = !mask && picture.opaqueBottom - picture.opaqueTop >= MIN_BAND_ROWS;
        if (band) {
            rows(0, picture.opaqueTop, PIXMAN_OP_OVER);
            rows(picture.opaqueTop, picture.opaqueBottom, PIXMAN_OP_SRC);
            rows(picture.opaqueBottom, picture.height, PIXMAN_OP_OVER);
        } else {
            rows(0, picture.height, PIXMAN_OP_OVER);
        }
        if (mask) pixman_image_unref(mask);
        return;
    }

    pixman_transform_t transform;
    if (!InverseTransform(map, transform)) {
        if (mask) pixman_image_unref(mask);
        return;
    }
    // The box the picture covers on the canvas.
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const glm::vec2 corners[4] = {map.origin, map.origin + map.axisU * w, map.origin + map.axisU * w + map.axisV * h,
                                  map.origin + map.axisV * h};
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    SDL_Rect box;
    if (upright) {
        // Whole pixels, as an upright copy lands; the picture's edge pixels stretch to its border.
        box = {static_cast<int>(std::lround(lo.x)), static_cast<int>(std::lround(lo.y)), 0, 0};
        box.w = static_cast<int>(std::lround(hi.x)) - box.x;
        box.h = static_cast<int>(std::lround(hi.y)) - box.y;
    } else {
        box = {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)), 0, 0};
        box.w = static_cast<int>(std::ceil(hi.x)) - box.x;
        box.h = static_cast<int>(std::ceil(hi.y)) - box.y;
    }
    SDL_Rect area;
    if (Intersect(limits, box, area)) {
        // A mirrored copy at its own size needs no smoothing; everything else is sampled bilinearly.
        const bool unscaled = upright && Near(std::abs(map.axisU.x), 1.0f) && Near(std::abs(map.axisV.y), 1.0f);
        pixman_image_set_transform(picture.image, &transform);
        pixman_image_set_filter(picture.image, unscaled ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(picture.image, upright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
        if (upright) {
            pixman_image_composite32(PIXMAN_OP_OVER, picture.image, mask, image_, area.x, area.y, 0, 0, area.x, area.y,
                                     area.w, area.h);
        } else {
            // A turned picture fills a slanted shape: each band of rows is drawn only between the
            // shape's own columns there, not across its whole bounding box (a turned beam's box
            // is mostly empty, and pixman samples every pixel of what it is given).
            for (int y = area.y; y < area.y + area.h; y += TURNED_BAND_ROWS) {
                const int rows = std::min(TURNED_BAND_ROWS, area.y + area.h - y);
                const auto [from, to] = ColumnsBetween(corners, static_cast<float>(y) - 1.0f,
                                                       static_cast<float>(y + rows) + 1.0f);
                SDL_Rect band{static_cast<int>(std::floor(from)) - 1, y, 0, rows};
                band.w = static_cast<int>(std::ceil(to)) + 1 - band.x;
                SDL_Rect cut;
                if (band.w <= 0 || !Intersect(area, band, cut)) continue;
                pixman_image_composite32(PIXMAN_OP_OVER, picture.image, mask, image_, cut.x, cut.y, 0, 0, cut.x, cut.y,
                                         cut.w, cut.h);
            }
        }
        ResetSampling(picture.image);
    }
    if (mask) pixman_image_unref(mask);
}

void Canvas::FillPlain(const CanvasPicture& pixel, const PictureMap& map, const Color& tint) {
    // The one pixel's colour, tinted as a picture would be: each channel by its share of the
    // tint, and the whole by the tint's alpha.
    const uint32_t p = static_cast<const uint32_t*>(static_cast<void*>(pixman_image_get_data(pixel.image)))[0];
    const float a = Color::Byte(tint.a) / 255.0f;
    auto channel = [&](int shift, float t) {
        return static_cast<uint32_t>(std::lround(static_cast<float>((p >> shift) & 0xffu) * Color::Byte(t) / 255.0f * a));
    };
    const uint32_t argb = (channel(24, 1.0f) << 24) | (channel(16, tint.r) << 16) | (channel(8, tint.g) << 8) |
                          channel(0, tint.b);
    if ((argb >> 24) == 0) return;
    const glm::vec2 far = map.origin + map.axisU + map.axisV;
    const glm::vec2 lo = glm::min(map.origin, far), hi = glm::max(map.origin, far);
    SDL_Rect box{static_cast<int>(std::lround(lo.x)), static_cast<int>(std::lround(lo.y)), 0, 0};
    box.w = static_cast<int>(std::lround(hi.x)) - box.x;
    box.h = static_cast<int>(std::lround(hi.y)) - box.y;
    SDL_Rect area;
    if (!Intersect(Limits(), box, area)) return;
    if ((argb >> 24) == 255) {
        Fill(argb, area);
        return;
    }
    const pixman_color_t color = PixmanColor(argb);
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, image_, 0, 0, 0, 0, area.x, area.y, area.w, area.h);
    pixman_image_unref(solid);
}

void Canvas::DrawScaled(const CanvasPicture& picture, glm::vec2 origin, float scale, const SDL_Rect& onto) {
    SDL_Rect area;
    if (!image_ || !picture.image || scale <= 0.0f || !Intersect(Limits(), onto, area)) return;
    PictureMap map;
    map.origin = origin;
    map.axisU = {scale, 0.0f};
    map.axisV = {0.0f, scale};
    pixman_transform_t transform;
    if (!InverseTransform(map, transform)) return;
    pixman_image_set_transform(picture.image, &transform);
    pixman_image_set_filter(picture.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(picture.image, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_OVER, picture.image, nullptr, image_, area.x, area.y, 0, 0, area.x, area.y,
                             area.w, area.h);
    ResetSampling(picture.image);
}

}  // namespace engine
