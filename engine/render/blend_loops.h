// BlendLoops: the pixel loops the canvas runs itself, where pixman's general path would sample,
// tint and blend in separate passes over a picture's whole box. Each loop reads the picture once
// per canvas pixel it touches, multiplies by the tint and lays the result over the canvas, with
// two colour channels at a time in one 32-bit word (plain C++: the same on every processor).
//
// Pixels are premultiplied ARGB (0xAARRGGBB). A tint is premultiplied too: each channel of a
// picture is multiplied by the tint's channel of the same place (0xffffffff leaves it alone,
// 0x80808080 fades it to half).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// A picture to read from: rows of `stride` pixels.
struct BlendSource {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Where each canvas point samples the picture: picture point (u, v) = (u0 + dudx * x + dudy * y,
// v0 + dvdx * x + dvdy * y) for canvas point (x, y), both in pixel corners.
struct SampleMap {
    double u0 = 0.0, v0 = 0.0;
    double dudx = 1.0, dvdx = 0.0;
    double dudy = 0.0, dvdy = 1.0;
};

// A canvas to draw on, and the rectangle drawing may touch.
struct BlendTarget {
    uint32_t* pixels = nullptr;
    int stride = 0;  // pixels between rows
    SDL_Rect area{0, 0, 0, 0};
};

class BlendLoops {
public:
    // What lies beyond the picture's border: nothing (a turned picture's soft edge), or its edge
    // pixels stretched on (a scaled picture filling its box exactly).
    enum class Edge { Clear, Stretch };

    // Samples `source` bilinearly at the centre of every canvas pixel of the area, tints the
    // sample and lays it over the pixel.
    static void Sampled(const BlendTarget& target, const BlendSource& source, const SampleMap& map, uint32_t tint,
                        Edge edge);
    // Lays `source` tinted over the canvas pixel for pixel, its corner at (x, y).
    static void Copied(const BlendTarget& target, const BlendSource& source, int x, int y, uint32_t tint);
    // Lays `source` over the canvas enlarged three times, its corner at (x, y), sampled as
    // Sampled does with its edge stretched. Every third canvas pixel falls on a picture pixel
    // and the two between mix the same two with fixed weights, so a picture pair is read once
    // for three canvas pixels (a soft layer drawn at a third of the resolution).
    static void Tripled(const BlendTarget& target, const BlendSource& source, int x, int y);

private:
    static void SampledUpright(const BlendTarget& target, const BlendSource& source, const SampleMap& map,
                               uint32_t tint, Edge edge);
    // The columns [from, to) of canvas row y whose samples can touch the picture.
    static bool RowSpan(const BlendTarget& target, const BlendSource& source, const SampleMap& map, int y, int& from,
                        int& to);

    // A row of the picture blended between two of its rows, with a clear or stretched pixel on
    // each side; kept between calls (drawing happens on one thread).
    static std::vector<uint32_t>& RowBuffer();
};

}  // namespace engine
