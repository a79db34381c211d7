// Canvas: a 32-bit picture that the CPU draws into, for machines where the frame is made on the
// CPU anyway (no GPU, or headless). pixman's SIMD loops copy a picture drawn at its own size row
// by row (opaque rows with a plain copy, the rest blended) and scale an upright one; a tinted
// picture, and a turned one, go through BlendLoops, which samples, tints and blends in one pass.
//
// Pixels are premultiplied ARGB (0xAARRGGBB, colours already multiplied by their alpha), as
// pixman works; an opaque canvas (the frame) ignores its alpha byte.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/blend_loops.h"
#include "engine/render/color.h"

typedef union pixman_image pixman_image_t;

namespace engine {

// Where a picture lands: its pixel (u, v) goes to canvas point origin + u * axisU + v * axisV
// (pixel corners; v grows downwards through the picture's rows).
struct PictureMap {
    glm::vec2 origin{0.0f};
    glm::vec2 axisU{1.0f, 0.0f};
    glm::vec2 axisV{0.0f, 1.0f};
};

// A picture to draw: a pixman image with its size and its band of fully opaque rows.
struct CanvasPicture {
    pixman_image_t* image = nullptr;
    int width = 0;
    int height = 0;
    int opaqueTop = 0;
    int opaqueBottom = 0;
};

class Canvas {
public:
    Canvas() = default;
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Draws into pixels owned elsewhere (the frame): `strideBytes` between rows.
    bool Wrap(uint32_t* pixels, int width, int height, int strideBytes, bool opaque);
    // Draws into pixels of its own, cleared to transparent black; kept when the size is unchanged.
    bool Allocate(int width, int height, bool opaque);
    void Release();

    bool valid() const { return image_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    pixman_image_t* image() const { return image_; }
    uint32_t* row(int y) const;
    // This canvas as a picture to draw onto another one.
    CanvasPicture picture() const;

    // Drawing is limited to this rectangle (and the canvas) until it is cleared.
    void SetClip(std::optional<SDL_Rect> rect) { clip_ = rect; }

    // Sets every pixel of `rect` (the whole canvas without one) to `argb`, which is premultiplied.
    void Fill(uint32_t argb, std::optional<SDL_Rect> rect = std::nullopt);
    // The same fill, made just before the next drawing unless that drawing covers all of it with
    // opaque pixels (a frame's clear under a backdrop that fills the screen is then never made).
    // Settle makes a fill still waiting; call it before the pixels are read or shown.
    void FillBeforeDrawing(uint32_t argb, const SDL_Rect& rect);
    void Settle();
    // Lays `picture` over the canvas through `map`, tinted by `tint` (straight alpha; its colour
    // multiplies the picture's, its alpha fades it). A one-pixel picture drawn upright fills its box.
    void Draw(const CanvasPicture& picture, const PictureMap& map, const Color& tint);
    // Lays `picture` over the canvas enlarged `scale` times with its corner at `origin`, smoothly,
    // touching only the rectangle `onto`.
    void DrawScaled(const CanvasPicture& picture, glm::vec2 origin, float scale, const SDL_Rect& onto);
    // Copies `picture` onto the canvas at (x, y) unblended (an opaque backdrop).
    void Copy(const CanvasPicture& picture, int x, int y);

    // Premultiplied ARGB of a colour with straight alpha.
    static uint32_t Premultiplied(const Color& color);

private:
    // The rectangle drawing may touch: the canvas, cut by the clip.
    SDL_Rect Limits() const;
    // Before drawing that makes `covered` opaque (empty: nothing): a waiting fill inside it is
    // dropped, any other is made.
    void SettleBefore(const SDL_Rect& covered);
    // A one-pixel picture stretched upright over its box: a fill of its tinted colour.
    void FillPlain(const CanvasPicture& pixel, const PictureMap& map, const Color& tint);
    // An upright picture scaled by pixman over `area`, faded by `alpha`.
    void DrawScaledByPixman(const CanvasPicture& picture, const PictureMap& map, const SDL_Rect& area, uint8_t alpha);
    // A picture at its own size, faded by `alpha`.
    void DrawOwnSize(const CanvasPicture& picture, int x, int y, uint8_t alpha);
    BlendTarget Target(const SDL_Rect& area) const;
    static BlendSource Source(const CanvasPicture& picture);

    pixman_image_t* image_ = nullptr;
    std::vector<uint32_t> owned_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    std::optional<SDL_Rect> clip_;
    struct WaitingFill {
        uint32_t argb;
        SDL_Rect area;
    };
    std::optional<WaitingFill> waiting_;
};

}  // namespace engine
