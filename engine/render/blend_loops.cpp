#include "engine/render/blend_loops.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Two channels of a pixel side by side in one word, each in a 16-bit lane: red and blue
// (0x00RR00BB), or alpha and green (0x00AA00GG). Sums of weighted channels then stay in their lanes.
constexpr uint32_t LANES = 0x00ff00ffu;

uint32_t RedBlue(uint32_t p) { return p & LANES; }
uint32_t AlphaGreen(uint32_t p) { return (p >> 8) & LANES; }
uint32_t Join(uint32_t redBlue, uint32_t alphaGreen) { return redBlue | (alphaGreen << 8); }

// Both lanes times `k` / 255 (k at most 255), rounded.
uint32_t Scale(uint32_t lanes, uint32_t k) {
    const uint32_t t = lanes * k + 0x00800080u;
    return ((t + ((t >> 8) & LANES)) >> 8) & LANES;
}

// Between two lane words by `f` of 128 (f from 0 to 128).
uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) { return ((a * (128u - f) + b * f) >> 7) & LANES; }

// Sample positions in fixed point: 16 bits of fraction, of which the top 7 weigh the neighbours.
constexpr double ONE = 65536.0;
int64_t Fixed(double value) { return static_cast<int64_t>(std::llround(value * ONE)); }
int Whole(int64_t fixed) { return static_cast<int>(fixed >> 16); }
uint32_t Weight(int64_t fixed) { return static_cast<uint32_t>((fixed >> 9) & 127); }

// The tint of a pixel, and the pixel laid over what the canvas holds.
class Tinter {
public:
    explicit Tinter(uint32_t tint)
        : tint_(tint),
          plain_(tint == 0xffffffffu),
          uniform_((tint >> 24) == ((tint >> 16) & 0xffu) && (tint >> 24) == ((tint >> 8) & 0xffu) &&
                   (tint >> 24) == (tint & 0xffu)) {}

    // The tinted pixel, from its two lane words.
    uint32_t Apply(uint32_t redBlue, uint32_t alphaGreen) const {
        if (plain_) return Join(redBlue, alphaGreen);
        if (uniform_) return Join(Scale(redBlue, tint_ & 0xffu), Scale(alphaGreen, tint_ & 0xffu));
        const uint32_t red = Scale(redBlue >> 16, (tint_ >> 16) & 0xffu);
        const uint32_t blue = Scale(redBlue & 0xffu, tint_ & 0xffu);
        const uint32_t alpha = Scale(alphaGreen >> 16, tint_ >> 24);
        const uint32_t green = Scale(alphaGreen & 0xffu, (tint_ >> 8) & 0xffu);
        return (alpha << 24) | (red << 16) | (green << 8) | blue;
    }

private:
    uint32_t tint_;
    bool plain_;
    bool uniform_;
};

// `source` (premultiplied) over `to`; nothing happens for a clear source.
void Over(uint32_t& to, uint32_t source) {
    const uint32_t alpha = source >> 24;
    if (alpha == 0) return;
    if (alpha == 255) {
        to = source;
        return;
    }
    const uint32_t rest = 255 - alpha;
    to = source + Join(Scale(RedBlue(to), rest), Scale(AlphaGreen(to), rest));
}

// Columns [from, to) of a row whose sample coordinate c0 + k * (x + 0.5) lies within (lo, hi),
// widened by a column each side; false when there are none within [first, last).
bool Within(double c0, double k, double lo, double hi, int first, int last, int& from, int& to) {
    if (std::abs(k) < 1e-12) {
        if (!(c0 > lo && c0 < hi)) return false;
        from = first;
        to = last;
        return true;
    }
    double a = (lo - c0) / k - 0.5, b = (hi - c0) / k - 0.5;
    if (a > b) std::swap(a, b);
    if (!(b >= first - 1.0) || !(a <= last + 1.0)) return false;
    from = std::max(first, static_cast<int>(std::floor(a)) - 1);
    to = std::min(last, static_cast<int>(std::ceil(b)) + 2);
    return from < to;
}

}  // namespace

std::vector<uint32_t>& BlendLoops::RowBuffer() {
    static std::vector<uint32_t> buffer;
    return buffer;
}

bool BlendLoops::RowSpan(const BlendTarget& target, const BlendSource& source, const SampleMap& map, int y, int& from,
                         int& to) {
    const int first = target.area.x, last = target.area.x + target.area.w;
    const double row = static_cast<double>(y) + 0.5;
    // A sample touches the picture while its position (less half a pixel) is within (-1, size).
    int uFrom = 0, uTo = 0, vFrom = 0, vTo = 0;
    if (!Within(map.u0 + map.dudy * row, map.dudx, -0.5, source.width + 0.5, first, last, uFrom, uTo)) return false;
    if (!Within(map.v0 + map.dvdy * row, map.dvdx, -0.5, source.height + 0.5, first, last, vFrom, vTo)) return false;
    from = std::max(uFrom, vFrom);
    to = std::min(uTo, vTo);
    return from < to;
}

void BlendLoops::Sampled(const BlendTarget& target, const BlendSource& source, const SampleMap& map, uint32_t tint,
                         Edge edge) {
    if (!target.pixels || !source.pixels || source.width < 1 || source.height < 1 || target.area.w <= 0 ||
        target.area.h <= 0)
        return;
    if (map.dvdx == 0.0 && map.dudy == 0.0) {
        SampledUpright(target, source, map, tint, edge);
        return;
    }
    const Tinter tinter(tint);
    const int w = source.width, h = source.height;
    auto texel = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            if (edge == Edge::Clear) return 0u;
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return source.pixels[static_cast<ptrdiff_t>(y) * source.stride + x];
    };
    const int64_t du = Fixed(map.dudx), dv = Fixed(map.dvdx);
    for (int y = target.area.y; y < target.area.y + target.area.h; ++y) {
        int from = target.area.x, to = target.area.x + target.area.w;
        if (edge == Edge::Clear && !RowSpan(target, source, map, y, from, to)) continue;
        const double row = static_cast<double>(y) + 0.5, column = static_cast<double>(from) + 0.5;
        int64_t u = Fixed(map.u0 + map.dudx * column + map.dudy * row - 0.5);
        int64_t v = Fixed(map.v0 + map.dvdx * column + map.dvdy * row - 0.5);
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        for (int x = from; x < to; ++x, u += du, v += dv) {
            const int ix = Whole(u), iy = Whole(v);
            uint32_t p00, p10, p01, p11;
            if (ix >= 0 && iy >= 0 && ix < w - 1 && iy < h - 1) {
                const uint32_t* top = source.pixels + static_cast<ptrdiff_t>(iy) * source.stride + ix;
                p00 = top[0];
                p10 = top[1];
                p01 = top[source.stride];
                p11 = top[source.stride + 1];
            } else {
                p00 = texel(ix, iy);
                p10 = texel(ix + 1, iy);
                p01 = texel(ix, iy + 1);
                p11 = texel(ix + 1, iy + 1);
            }
            if ((p00 | p10 | p01 | p11) == 0) continue;
            const uint32_t fx = Weight(u), fy = Weight(v);
            const uint32_t redBlue =
                Mix(Mix(RedBlue(p00), RedBlue(p10), fx), Mix(RedBlue(p01), RedBlue(p11), fx), fy);
            const uint32_t alphaGreen =
                Mix(Mix(AlphaGreen(p00), AlphaGreen(p10), fx), Mix(AlphaGreen(p01), AlphaGreen(p11), fx), fy);
            Over(out[x], tinter.Apply(redBlue, alphaGreen));
        }
    }
}

// Upright (scaled, perhaps mirrored): every pixel of a canvas row samples the same two picture
// rows with the same weight, so those are blended once per row and each pixel mixes two columns.
void BlendLoops::SampledUpright(const BlendTarget& target, const BlendSource& source, const SampleMap& map,
                                uint32_t tint, Edge edge) {
    const Tinter tinter(tint);
    const int w = source.width, h = source.height;
    const int first = target.area.x, last = target.area.x + target.area.w;
    const int64_t du = Fixed(map.dudx);
    std::vector<uint32_t>& blended = RowBuffer();
    for (int y = target.area.y; y < target.area.y + target.area.h; ++y) {
        const int64_t v = Fixed(map.v0 + map.dvdy * (static_cast<double>(y) + 0.5) - 0.5);
        int iy = Whole(v);
        if (edge == Edge::Clear && (iy < -1 || iy >= h)) continue;
        int from = first, to = last;
        if (edge == Edge::Clear && !Within(map.u0, map.dudx, -0.5, w + 0.5, first, last, from, to)) return;
        const int64_t u = Fixed(map.u0 + map.dudx * (static_cast<double>(from) + 0.5) - 0.5);
        const int64_t uLast = u + du * (to - 1 - from);
        // The picture's columns this row reads, within one column beyond each side.
        const int lo = std::clamp(std::min(Whole(u), Whole(uLast)), -1, w - 1);
        const int hi = std::clamp(std::max(Whole(u), Whole(uLast)), -1, w - 1) + 1;
        // The two rows, each clear or its nearest row beyond the picture.
        auto rowAt = [&](int r) -> const uint32_t* {
            if (r < 0 || r >= h) {
                if (edge == Edge::Clear) return nullptr;
                r = std::clamp(r, 0, h - 1);
            }
            return source.pixels + static_cast<ptrdiff_t>(r) * source.stride;
        };
        const uint32_t* top = rowAt(iy);
        const uint32_t* bottom = rowAt(iy + 1);
        const uint32_t fy = Weight(v);
        blended.resize(static_cast<size_t>(hi - lo + 1) * 2);
        for (int c = lo; c <= hi; ++c) {
            const int column = std::clamp(c, 0, w - 1);
            const bool outside = c < 0 || c >= w;
            const uint32_t a = top && !(outside && edge == Edge::Clear) ? top[column] : 0u;
            const uint32_t b = bottom && !(outside && edge == Edge::Clear) ? bottom[column] : 0u;
            uint32_t* slot = blended.data() + static_cast<size_t>(c - lo) * 2;
            slot[0] = Mix(RedBlue(a), RedBlue(b), fy);
            slot[1] = Mix(AlphaGreen(a), AlphaGreen(b), fy);
        }
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        int64_t at = u;
        for (int x = from; x < to; ++x, at += du) {
            int ix = Whole(at);
            if (edge == Edge::Clear && (ix < -1 || ix > w - 1)) continue;
            ix = std::clamp(ix, lo, hi - 1);
            const uint32_t* left = blended.data() + static_cast<size_t>(ix - lo) * 2;
            if (((left[1] | left[3]) & 0x00ff0000u) == 0) continue;  // both columns clear
            const uint32_t fx = Weight(at);
            Over(out[x], tinter.Apply(Mix(left[0], left[2], fx), Mix(left[1], left[3], fx)));
        }
    }
}

void BlendLoops::Copied(const BlendTarget& target, const BlendSource& source, int x, int y, uint32_t tint) {
    if (!target.pixels || !source.pixels) return;
    SDL_Rect box{x, y, source.width, source.height}, area;
    if (SDL_IntersectRect(&box, &target.area, &area) != SDL_TRUE) return;
    const Tinter tinter(tint);
    for (int row = area.y; row < area.y + area.h; ++row) {
        const uint32_t* from = source.pixels + static_cast<ptrdiff_t>(row - y) * source.stride + (area.x - x);
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(row) * target.stride + area.x;
        for (int i = 0; i < area.w; ++i) {
            const uint32_t p = from[i];
            if (p == 0) continue;
            Over(out[i], tinter.Apply(RedBlue(p), AlphaGreen(p)));
        }
    }
}

}  // namespace engine
