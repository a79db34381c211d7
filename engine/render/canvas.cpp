#include "engine/render/canvas.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int MIN_BAND_ROWS = 16;  // a shorter opaque band is not worth a copy of its own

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

// Where each canvas point samples the picture drawn through `map`: its inverse. An upright map
// keeps its axes exactly apart, so the sampler can take its upright path.
std::optional<SampleMap> Inverse(const PictureMap& map, bool upright) {
    const double ux = map.axisU.x, uy = upright ? 0.0 : map.axisU.y;
    const double vx = upright ? 0.0 : map.axisV.x, vy = map.axisV.y;
    const double det = ux * vy - vx * uy;
    if (std::abs(det) < 1e-9) return std::nullopt;
    const double a = vy / det, b = -vx / det, c = -uy / det, d = ux / det;
    const double ox = map.origin.x, oy = map.origin.y;
    SampleMap out;
    out.dudx = a;
    out.dudy = b;
    out.u0 = -(a * ox + b * oy);
    out.dvdx = c;
    out.dvdy = d;
    out.v0 = -(c * ox + d * oy);
    return out;
}

// The same inverse in pixman's fixed point, for pixman's own sampling.
std::optional<pixman_transform_t> PixmanInverse(const PictureMap& map) {
    const std::optional<SampleMap> inverse = Inverse(map, false);
    if (!inverse) return std::nullopt;
    pixman_transform_t out;
    pixman_transform_init_identity(&out);
    out.matrix[0][0] = pixman_double_to_fixed(inverse->dudx);
    out.matrix[0][1] = pixman_double_to_fixed(inverse->dudy);
    out.matrix[0][2] = pixman_double_to_fixed(inverse->u0);
    out.matrix[1][0] = pixman_double_to_fixed(inverse->dvdx);
    out.matrix[1][1] = pixman_double_to_fixed(inverse->dvdy);
    out.matrix[1][2] = pixman_double_to_fixed(inverse->v0);
    return out;
}

}  // namespace

Canvas::~Canvas() { Release(); }

void Canvas::Release() {
    waiting_.reset();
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

void Canvas::FillBeforeDrawing(uint32_t argb, const SDL_Rect& rect) {
    Settle();
    SDL_Rect area;
    if (!image_ || !Intersect(Limits(), rect, area) || area.w <= 0 || area.h <= 0) return;
    waiting_ = WaitingFill{argb, area};
}

void Canvas::Settle() { SettleBefore({0, 0, 0, 0}); }

void Canvas::SettleBefore(const SDL_Rect& covered) {
    if (!waiting_) return;
    const WaitingFill fill = *waiting_;
    waiting_.reset();
    SDL_Rect cut;
    if (Intersect(covered, fill.area, cut) && SDL_RectEquals(&cut, &fill.area)) return;
    pixman_fill(pixman_image_get_data(image_), pixman_image_get_stride(image_) / 4, 32, fill.area.x, fill.area.y,
                fill.area.w, fill.area.h, fill.argb);
}

void Canvas::Fill(uint32_t argb, std::optional<SDL_Rect> rect) {
    if (!image_) return;
    SDL_Rect area = Limits();
    if (rect && !Intersect(area, *rect, area)) return;
    if (area.w <= 0 || area.h <= 0) return;
    SettleBefore((argb >> 24) == 0xffu ? area : SDL_Rect{0, 0, 0, 0});
    pixman_fill(pixman_image_get_data(image_), pixman_image_get_stride(image_) / 4, 32, area.x, area.y, area.w, area.h,
                argb);
}

void Canvas::Copy(const CanvasPicture& picture, int x, int y) {
    SDL_Rect area;
    if (!image_ || !picture.image || !Intersect(Limits(), {x, y, picture.width, picture.height}, area)) return;
    const bool opaque = picture.opaqueTop == 0 && picture.opaqueBottom == picture.height;
    SettleBefore(opaque ? area : SDL_Rect{0, 0, 0, 0});
    pixman_image_composite32(PIXMAN_OP_SRC, picture.image, nullptr, image_, area.x - x, area.y - y, 0, 0, area.x,
                             area.y, area.w, area.h);
}

BlendTarget Canvas::Target(const SDL_Rect& area) const {
    return {static_cast<uint32_t*>(static_cast<void*>(pixman_image_get_data(image_))),
            pixman_image_get_stride(image_) / 4, area};
}

BlendSource Canvas::Source(const CanvasPicture& picture) {
    return {static_cast<const uint32_t*>(static_cast<void*>(pixman_image_get_data(picture.image))), picture.width,
            picture.height, pixman_image_get_stride(picture.image) / 4};
}

void Canvas::Draw(const CanvasPicture& picture, const PictureMap& map, const Color& tint) {
    if (!image_ || !picture.image || picture.width < 1 || picture.height < 1) return;
    const uint8_t alpha = Color::Byte(tint.a);
    if (alpha == 0) return;
    const bool white = Color::Byte(tint.r) == 255 && Color::Byte(tint.g) == 255 && Color::Byte(tint.b) == 255;
    const SDL_Rect limits = Limits();

    const bool upright = Near(map.axisU.y, 0.0f) && Near(map.axisV.x, 0.0f);
    if (upright && picture.width == 1 && picture.height == 1) {
        FillPlain(picture, map, tint);  // an opaque one fills, a translucent one blends: each settles
        return;
    }
    const bool ownSize = upright && Near(map.axisU.x, 1.0f) && Near(map.axisV.y, 1.0f) &&
                         Near(map.origin.x, std::round(map.origin.x)) && Near(map.origin.y, std::round(map.origin.y));
    if (ownSize) {
        const int x = static_cast<int>(std::lround(map.origin.x));
        const int y = static_cast<int>(std::lround(map.origin.y));
        SDL_Rect band{0, 0, 0, 0};
        if (white && alpha == 255 && picture.opaqueBottom - picture.opaqueTop >= MIN_BAND_ROWS &&
            !Intersect(limits, {x, y + picture.opaqueTop, picture.width, picture.opaqueBottom - picture.opaqueTop},
                       band))
            band = {0, 0, 0, 0};
        SettleBefore(band);
        if (white) {
            DrawOwnSize(picture, x, y, alpha);
        } else {
            BlendLoops::Copied(Target(limits), Source(picture), x, y, Premultiplied(tint));
        }
        return;
    }
    Settle();
    const std::optional<SampleMap> sampling = Inverse(map, upright);
    if (!sampling) return;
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
    if (!Intersect(limits, box, area)) return;
    if (upright && white) {
        // pixman's own SIMD loops scale an untinted picture as fast as ours.
        DrawScaledByPixman(picture, map, area, alpha);
        return;
    }
    // A turned picture fades out at its border; each row is sampled only where it reaches.
    BlendLoops::Sampled(Target(area), Source(picture), *sampling, Premultiplied(tint),
                        upright ? BlendLoops::Edge::Stretch : BlendLoops::Edge::Clear);
}

void Canvas::DrawScaledByPixman(const CanvasPicture& picture, const PictureMap& map, const SDL_Rect& area,
                                uint8_t alpha) {
    const std::optional<pixman_transform_t> transform = PixmanInverse(map);
    if (!transform) return;
    // A mirrored copy at its own size needs no smoothing; everything else is sampled bilinearly.
    const bool unscaled = Near(std::abs(map.axisU.x), 1.0f) && Near(std::abs(map.axisV.y), 1.0f);
    pixman_image_t* mask = AlphaMask(alpha);
    pixman_image_set_transform(picture.image, &*transform);
    pixman_image_set_filter(picture.image, unscaled ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(picture.image, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_OVER, picture.image, mask, image_, area.x, area.y, 0, 0, area.x, area.y, area.w,
                             area.h);
    pixman_image_set_transform(picture.image, nullptr);
    pixman_image_set_filter(picture.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(picture.image, PIXMAN_REPEAT_NONE);
    if (mask) pixman_image_unref(mask);
}

void Canvas::DrawOwnSize(const CanvasPicture& picture, int x, int y, uint8_t alpha) {
    // Copied pixel for pixel: no sampling at all, and the opaque rows go unblended.
    const SDL_Rect limits = Limits();
    pixman_image_t* mask = AlphaMask(alpha);
    auto rows = [&](int from, int to, pixman_op_t op) {
        SDL_Rect area;
        if (to <= from || !Intersect(limits, {x, y + from, picture.width, to - from}, area)) return;
        pixman_image_composite32(op, picture.image, mask, image_, area.x - x, area.y - y, 0, 0, area.x, area.y, area.w,
                                 area.h);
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
    Settle();
    const pixman_color_t color = PixmanColor(argb);
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, image_, 0, 0, 0, 0, area.x, area.y, area.w, area.h);
    pixman_image_unref(solid);
}

void Canvas::DrawScaled(const CanvasPicture& picture, glm::vec2 origin, float scale, const SDL_Rect& onto) {
    SDL_Rect area;
    if (!image_ || !picture.image || scale <= 0.0f || !Intersect(Limits(), onto, area)) return;
    Settle();
    if (Near(scale, 3.0f) && Near(origin.x, std::round(origin.x)) && Near(origin.y, std::round(origin.y))) {
        BlendLoops::Tripled(Target(area), Source(picture), static_cast<int>(std::lround(origin.x)),
                            static_cast<int>(std::lround(origin.y)));
        return;
    }
    PictureMap map;
    map.origin = origin;
    map.axisU = {scale, 0.0f};
    map.axisV = {0.0f, scale};
    DrawScaledByPixman(picture, map, area, 255);
}

}  // namespace engine
