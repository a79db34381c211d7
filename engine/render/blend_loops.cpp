#include "engine/render/blend_loops.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Wider loops for processors that have AVX2, chosen when the program runs.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BLEND_LOOPS_WIDE 1
#include <immintrin.h>
#endif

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
[[maybe_unused]] uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) { return ((a * (128u - f) + b * f) >> 7) & LANES; }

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

#if defined(__SSE2__)
// The same steps on 16-bit lanes, two pixels (eight channels) to a register.
__m128i Spread(__m128i packed) { return _mm_unpacklo_epi8(packed, _mm_setzero_si128()); }
__m128i SpreadHigh(__m128i packed) { return _mm_unpackhi_epi8(packed, _mm_setzero_si128()); }
// Lanes times lanes / 255, rounded (both at most 255).
__m128i Scale16(__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}
// Each pixel's alpha in all four of its lanes.
__m128i Alphas(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// Tinted pixels over the canvas's, all in 16-bit lanes.
__m128i Over16(__m128i canvas, __m128i source) {
    const __m128i rest = _mm_xor_si128(Alphas(source), _mm_set1_epi16(0xff));
    return _mm_add_epi16(source, Scale16(canvas, rest));
}
// The tint as lanes for two pixels.
__m128i Tint16(uint32_t tint) { return Spread(_mm_set1_epi32(static_cast<int>(tint))); }
// The weights of a left and a right column (each pixel's four lanes) for every `f` of 128.
struct ColumnWeightTable {
    alignas(16) uint16_t lanes[128][8];
    ColumnWeightTable() {
        for (int f = 0; f < 128; ++f) {
            for (int i = 0; i < 4; ++i) {
                lanes[f][i] = static_cast<uint16_t>(128 - f);
                lanes[f][i + 4] = static_cast<uint16_t>(f);
            }
        }
    }
};
__m128i ColumnWeights(uint32_t f) {
    static const ColumnWeightTable table;
    return _mm_load_si128(reinterpret_cast<const __m128i*>(table.lanes[f]));
}
// Two columns (left in the low half, right in the high) mixed by `f` of 128: one pixel's lanes.
__m128i MixColumns(__m128i pair, uint32_t f) {
    const __m128i product = _mm_mullo_epi16(pair, ColumnWeights(f));
    return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_si128(product, 8)), 7);
}
// Two rows mixed by `f` of 128.
__m128i MixRows(__m128i top, __m128i bottom, uint32_t f) {
    const __m128i product = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(128 - f))),
                                          _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(f))));
    return _mm_srli_epi16(product, 7);
}
// One sampled pixel (low lanes), tinted and laid over `to`.
void OverOne(uint32_t& to, __m128i sample, __m128i tint, bool plain) {
    if (!plain) sample = Scale16(sample, tint);
    const __m128i canvas = Spread(_mm_cvtsi32_si128(static_cast<int>(to)));
    to = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(Over16(canvas, sample), _mm_setzero_si128())));
}
#endif

#if defined(BLEND_LOOPS_WIDE)
bool HasWideLoops() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Copied's row, eight pixels at a time: the same steps as the four-pixel loop on registers twice
// as wide (each half works on its own four pixels, so the pixels come out in order). Returns how
// many pixels it drew; the caller draws the rest.
__attribute__((target("avx2"))) int CopiedRowWide(const uint32_t* from, uint32_t* out, int count, uint32_t tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), zero);
    const __m256i round = _mm256_set1_epi16(0x80), widen = _mm256_set1_epi16(0x0101), full = _mm256_set1_epi16(0xff);
    const __m256i colours = _mm256_set1_epi32(0x00ffffff), ones = _mm256_set1_epi32(-1);
    const bool plain = tint == 0xffffffffu;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(p, zero)) == -1) continue;
        __m256i low = _mm256_unpacklo_epi8(p, zero), high = _mm256_unpackhi_epi8(p, zero);
        if (!plain) {
            low = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(low, tint16), round), widen);
            high = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(high, tint16), round), widen);
        }
        auto* to = reinterpret_cast<__m256i*>(out + i);
        const __m256i tinted = plain ? p : _mm256_packus_epi16(low, high);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(tinted, colours), ones)) == -1) {
            _mm256_storeu_si256(to, tinted);
            continue;
        }
        const __m256i canvas = _mm256_loadu_si256(to);
        const __m256i restLow = _mm256_xor_si256(
            _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(low, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)), full);
        const __m256i restHigh = _mm256_xor_si256(
            _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(high, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)), full);
        const __m256i canvasLow = _mm256_unpacklo_epi8(canvas, zero), canvasHigh = _mm256_unpackhi_epi8(canvas, zero);
        const __m256i keptLow =
            _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(canvasLow, restLow), round), widen);
        const __m256i keptHigh =
            _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(canvasHigh, restHigh), round), widen);
        _mm256_storeu_si256(to, _mm256_packus_epi16(_mm256_add_epi16(low, keptLow), _mm256_add_epi16(high, keptHigh)));
    }
    return i;
}
#endif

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
#if defined(__SSE2__)
    const __m128i tint16 = Tint16(tint);
    const bool plain = tint == 0xffffffffu;
#else
    const Tinter tinter(tint);
#endif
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
#if defined(__SSE2__)
            __m128i top, bottom;
            if (ix >= 0 && iy >= 0 && ix < w - 1 && iy < h - 1) {
                const uint32_t* at = source.pixels + static_cast<ptrdiff_t>(iy) * source.stride + ix;
                top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
                bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + source.stride));
            } else {
                top = _mm_set_epi32(0, 0, static_cast<int>(texel(ix + 1, iy)), static_cast<int>(texel(ix, iy)));
                bottom = _mm_set_epi32(0, 0, static_cast<int>(texel(ix + 1, iy + 1)),
                                       static_cast<int>(texel(ix, iy + 1)));
            }
            const __m128i zero = _mm_setzero_si128();
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(top, bottom), zero)) == 0xffff) continue;
            const __m128i rows = MixRows(Spread(top), Spread(bottom), Weight(v));
            OverOne(out[x], MixColumns(rows, Weight(u)), tint16, plain);
#else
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
#endif
        }
    }
}

// Upright (scaled, perhaps mirrored): every pixel of a canvas row samples the same two picture
// rows with the same weight, so those are blended once per row and each pixel mixes two columns.
void BlendLoops::SampledUpright(const BlendTarget& target, const BlendSource& source, const SampleMap& map,
                                uint32_t tint, Edge edge) {
#if defined(__SSE2__)
    const __m128i tint16 = Tint16(tint);
    const bool plain = tint == 0xffffffffu;
#else
    const Tinter tinter(tint);
#endif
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
#if defined(__SSE2__)
            // Four 16-bit channels in the order of the pixel's bytes: blue, green, red, alpha.
            const __m128i mixed = MixRows(Spread(_mm_cvtsi32_si128(static_cast<int>(a))),
                                          Spread(_mm_cvtsi32_si128(static_cast<int>(b))), fy);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(slot), mixed);
#else
            slot[0] = Mix(RedBlue(a), RedBlue(b), fy);
            slot[1] = Mix(AlphaGreen(a), AlphaGreen(b), fy);
#endif
        }
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
        int64_t at = u;
        // The two columns a sample mixes: clear beyond a clear edge, the nearest ones otherwise.
        static const uint32_t NOTHING[4] = {0, 0, 0, 0};
        auto columns = [&](int64_t position) -> const uint32_t* {
            const int ix = Whole(position);
            if (edge == Edge::Clear && (ix < -1 || ix > w - 1)) return NOTHING;
            return blended.data() + static_cast<size_t>(std::clamp(ix, lo, hi - 1) - lo) * 2;
        };
        int x = from;
#if defined(__SSE2__)
        // Two pixels at a time: each mixes its pair of columns with its own weights.
        for (; x + 2 <= to; x += 2, at += 2 * du) {
            const uint32_t* first = columns(at);
            const uint32_t* second = columns(at + du);
            if (((first[1] | first[3] | second[1] | second[3]) & 0x00ff0000u) == 0) continue;  // all clear
            const __m128i a = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)),
                                              ColumnWeights(Weight(at)));
            const __m128i b = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(second)),
                                              ColumnWeights(Weight(at + du)));
            __m128i sample = _mm_srli_epi16(
                _mm_unpacklo_epi64(_mm_add_epi16(a, _mm_srli_si128(a, 8)), _mm_add_epi16(b, _mm_srli_si128(b, 8))), 7);
            if (!plain) sample = Scale16(sample, tint16);
            auto* to2 = reinterpret_cast<__m128i*>(out + x);
            const __m128i canvas = Spread(_mm_loadl_epi64(to2));
            _mm_storel_epi64(to2, _mm_packus_epi16(Over16(canvas, sample), _mm_setzero_si128()));
        }
#endif
        for (; x < to; ++x, at += du) {
            const uint32_t* left = columns(at);
            if (((left[1] | left[3]) & 0x00ff0000u) == 0) continue;  // both columns clear (alpha lanes)
            const uint32_t fx = Weight(at);
#if defined(__SSE2__)
            const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
            OverOne(out[x], MixColumns(pair, fx), tint16, plain);
#else
            Over(out[x], tinter.Apply(Mix(left[0], left[2], fx), Mix(left[1], left[3], fx)));
#endif
        }
    }
}

void BlendLoops::Copied(const BlendTarget& target, const BlendSource& source, int x, int y, uint32_t tint) {
    if (!target.pixels || !source.pixels) return;
    SDL_Rect box{x, y, source.width, source.height}, area;
    if (SDL_IntersectRect(&box, &target.area, &area) != SDL_TRUE) return;
    const Tinter tinter(tint);
#if defined(__SSE2__)
    const __m128i tint16 = Tint16(tint);
    const bool plain = tint == 0xffffffffu;
#endif
#if defined(BLEND_LOOPS_WIDE)
    const bool wide = HasWideLoops();
#endif
    for (int row = area.y; row < area.y + area.h; ++row) {
        const uint32_t* from = source.pixels + static_cast<ptrdiff_t>(row - y) * source.stride + (area.x - x);
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(row) * target.stride + area.x;
        int i = 0;
#if defined(BLEND_LOOPS_WIDE)
        if (wide) i = CopiedRowWide(from, out, area.w, tint);
#endif
#if defined(__SSE2__)
        // Four pixels at a time; a run of clear ones is passed over.
        for (; i + 4 <= area.w; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(p, _mm_setzero_si128())) == 0xffff) continue;
            __m128i low = Spread(p), high = SpreadHigh(p);
            if (!plain) {
                low = Scale16(low, tint16);
                high = Scale16(high, tint16);
            }
            auto* to = reinterpret_cast<__m128i*>(out + i);
            const __m128i tinted = plain ? p : _mm_packus_epi16(low, high);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(tinted, _mm_set1_epi32(0x00ffffff)),
                                                 _mm_set1_epi32(-1))) == 0xffff) {
                _mm_storeu_si128(to, tinted);  // four opaque pixels cover the canvas
                continue;
            }
            const __m128i canvas = _mm_loadu_si128(to);
            _mm_storeu_si128(to, _mm_packus_epi16(Over16(Spread(canvas), low), Over16(SpreadHigh(canvas), high)));
        }
#endif
        for (; i < area.w; ++i) {
            const uint32_t p = from[i];
            if (p == 0) continue;
            Over(out[i], tinter.Apply(RedBlue(p), AlphaGreen(p)));
        }
    }
}

void BlendLoops::Tripled(const BlendTarget& target, const BlendSource& source, int x, int y) {
#if defined(__SSE2__)
    if (!target.pixels || !source.pixels || source.width < 1 || source.height < 1 || target.area.w <= 0 ||
        target.area.h <= 0)
        return;
    const int w = source.width, h = source.height;
    // Weights of a sample a third and two thirds of the way between two picture pixels, as
    // Sampled finds them from its fixed-point positions.
    const uint32_t third = Weight(Fixed(1.0 / 3.0)), twoThirds = Weight(Fixed(2.0 / 3.0));
    auto split = [](int local, int& index) {  // local = 3 * index + phase, phase 0..2
        const int phase = ((local % 3) + 3) % 3;
        index = (local - phase) / 3;
        return phase;
    };
    // Phase 1 lands on a picture pixel; phase 2 is a third past it; phase 0 two thirds past the one before.
    auto pairFor = [&](int phase, int index, int& first, uint32_t& weight) {
        first = phase == 0 ? index - 1 : index;
        weight = phase == 0 ? twoThirds : phase == 2 ? third : 0;
    };
    const int xFrom = target.area.x, xTo = target.area.x + target.area.w;
    int i0 = 0, i1 = 0;
    split(xFrom - x, i0);
    split(xTo - 1 - x, i1);
    // The picture columns the canvas columns read, one each side beyond.
    const int cLo = i0 - 1, cHi = i1 + 1;
    std::vector<uint32_t>& blended = RowBuffer();
    blended.resize(static_cast<size_t>(cHi - cLo + 2) * 2);
    auto* lanes = reinterpret_cast<uint16_t*>(blended.data());
    for (int row = target.area.y; row < target.area.y + target.area.h; ++row) {
        int j = 0, r0 = 0;
        uint32_t fy = 0;
        const int rowPhase = split(row - y, j);
        pairFor(rowPhase, j, r0, fy);
        const uint32_t* top = source.pixels + static_cast<ptrdiff_t>(std::clamp(r0, 0, h - 1)) * source.stride;
        const uint32_t* bottom = source.pixels + static_cast<ptrdiff_t>(std::clamp(r0 + 1, 0, h - 1)) * source.stride;
        // The two rows mixed once for every column this canvas row reads; two columns at a time
        // inside the picture, one at a time at its stretched edges.
        int c = cLo;
        for (; c <= cHi && c < 0; ++c) {
            const __m128i mixed = MixRows(Spread(_mm_cvtsi32_si128(static_cast<int>(top[0]))),
                                          Spread(_mm_cvtsi32_si128(static_cast<int>(bottom[0]))), fy);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(lanes + 4 * (c - cLo)), mixed);
        }
        for (; c + 1 <= cHi && c + 1 < w; c += 2) {
            const __m128i mixed = MixRows(Spread(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + c))),
                                          Spread(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + c))), fy);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 4 * (c - cLo)), mixed);
        }
        for (; c <= cHi; ++c) {
            const int column = std::min(c, w - 1);
            const __m128i mixed = MixRows(Spread(_mm_cvtsi32_si128(static_cast<int>(top[column]))),
                                          Spread(_mm_cvtsi32_si128(static_cast<int>(bottom[column]))), fy);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(lanes + 4 * (c - cLo)), mixed);
        }
        auto clear = [&](int column) { return (lanes[4 * (column - cLo) + 3] | lanes[4 * (column - cLo) + 7]) == 0; };
        auto pairAt = [&](int column) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * (column - cLo)));
        };
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(row) * target.stride;
        auto single = [&](int at) {
            int index = 0, first = 0;
            uint32_t weight = 0;
            const int phase = split(at - x, index);
            pairFor(phase, index, first, weight);
            if (!clear(first)) OverOne(out[at], MixColumns(pairAt(first), weight), _mm_setzero_si128(), true);
        };
        int at = xFrom;
        for (; at < xTo && split(at - x, i0) != 1; ++at) single(at);
        // Groups of three from a picture column on: on it, a third past it, two thirds past it;
        // two groups at a time, whose six pixels fill three registers.
        const __m128i weightThird = ColumnWeights(third), weightTwoThirds = ColumnWeights(twoThirds);
        auto between = [&](__m128i pair, __m128i weights) {
            const __m128i product = _mm_mullo_epi16(pair, weights);
            return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_si128(product, 8)), 7);
        };
        int index = 0;
        split(at - x, index);
        for (; at + 6 <= xTo; at += 6, index += 2) {
            if (clear(index) && clear(index + 1)) continue;
            const __m128i pair = pairAt(index), next = pairAt(index + 1);
            const __m128i first = _mm_unpacklo_epi64(pair, between(pair, weightThird));
            const __m128i second = _mm_unpacklo_epi64(between(pair, weightTwoThirds), next);
            const __m128i third3 = _mm_unpacklo_epi64(between(next, weightThird), between(next, weightTwoThirds));
            auto* to = reinterpret_cast<__m128i*>(out + at);
            const __m128i canvas = _mm_loadu_si128(to);
            const __m128i canvasLast = Spread(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + at + 4)));
            _mm_storeu_si128(to, _mm_packus_epi16(Over16(Spread(canvas), first), Over16(SpreadHigh(canvas), second)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at + 4),
                             _mm_packus_epi16(Over16(canvasLast, third3), _mm_setzero_si128()));
        }
        for (; at + 3 <= xTo; at += 3, ++index) {
            if (clear(index)) continue;
            const __m128i pair = pairAt(index);
            const __m128i firstTwo = _mm_unpacklo_epi64(pair, between(pair, weightThird));
            const __m128i canvasTwo = Spread(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + at)));
            const __m128i canvasThird = Spread(_mm_cvtsi32_si128(static_cast<int>(out[at + 2])));
            const __m128i packed = _mm_packus_epi16(Over16(canvasTwo, firstTwo),
                                                    Over16(canvasThird, between(pair, weightTwoThirds)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), packed);
            out[at + 2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
        }
        for (; at < xTo; ++at) single(at);
    }
#else
    SampleMap map;
    map.u0 = -x / 3.0;
    map.v0 = -y / 3.0;
    map.dudx = map.dvdy = 1.0 / 3.0;
    Sampled(target, source, map, 0xffffffffu, Edge::Stretch);
#endif
}

}  // namespace engine
