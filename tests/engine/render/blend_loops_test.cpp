#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/blend_loops.h"

using namespace engine;

namespace {

constexpr int CANVAS_W = 64;
constexpr int CANVAS_H = 40;
constexpr uint32_t BACKGROUND = 0xff102030u;

// A picture of premultiplied noise with clear holes, and a canvas with a margin of guard pixels
// around the part drawing may touch: a loop that strays past its rectangle changes a guard.
struct Fixture {
    std::vector<uint32_t> picture;
    int width, height;
    std::vector<uint32_t> canvas = std::vector<uint32_t>(CANVAS_W * CANVAS_H, BACKGROUND);
    SDL_Rect area{3, 2, CANVAS_W - 6, CANVAS_H - 4};

    Fixture(int w, int h) : picture(static_cast<size_t>(w) * h), width(w), height(h) {
        uint32_t seed = 7;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xffu; };
        for (uint32_t& p : picture) {
            const uint32_t a = next() % 3 == 0 ? 0 : next();
            auto c = [&] { return a == 0 ? 0 : next() % (a + 1); };
            p = (a << 24) | (c() << 16) | (c() << 8) | c();
        }
    }
    BlendSource source() const { return {picture.data(), width, height, width}; }
    BlendTarget target() { return {canvas.data(), CANVAS_W, area}; }
    bool GuardsIntact() const {
        for (int y = 0; y < CANVAS_H; ++y) {
            for (int x = 0; x < CANVAS_W; ++x) {
                const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
                if (!inside && canvas[static_cast<size_t>(y) * CANVAS_W + x] != BACKGROUND) return false;
            }
        }
        return true;
    }
};

int LargestGap(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int gap = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            gap = std::max(gap, std::abs(static_cast<int>((a[i] >> shift) & 0xffu) -
                                         static_cast<int>((b[i] >> shift) & 0xffu)));
        }
    }
    return gap;
}

TEST(BlendLoopsTest, TheFastLoopsDrawWhatTheGeneralSamplerDrawsWhereverThePictureLands) {
    // Pictures hanging off every side of the rectangle, and well inside it.
    const struct {
        const char* name;
        int x, y;
    } places[] = {{"inside", 20, 12}, {"off the left and top", -9, -7}, {"off the right and bottom", 50, 30}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        // Three times enlarged, against the sampler's upright path with stretched edges.
        Fixture tripled(9, 6), sampled(9, 6);
        BlendLoops::Tripled(tripled.target(), tripled.source(), place.x, place.y);
        SampleMap third;
        third.u0 = -place.x / 3.0;
        third.v0 = -place.y / 3.0;
        third.dudx = third.dvdy = 1.0 / 3.0;
        BlendLoops::Sampled(sampled.target(), sampled.source(), third, 0xffffffffu, BlendLoops::Edge::Stretch);
        EXPECT_LE(LargestGap(tripled.canvas, sampled.canvas), 2);
        EXPECT_TRUE(tripled.GuardsIntact());

        // Tinted at its own size, against sampling it at whole pixels.
        Fixture copied(20, 14), own(20, 14);
        const uint32_t tint = 0xc0ff8040u;
        BlendLoops::Copied(copied.target(), copied.source(), place.x, place.y, tint);
        SampleMap same;
        same.u0 = -place.x;
        same.v0 = -place.y;
        BlendLoops::Sampled(own.target(), own.source(), same, tint, BlendLoops::Edge::Clear);
        EXPECT_LE(LargestGap(copied.canvas, own.canvas), 1);
        EXPECT_TRUE(copied.GuardsIntact());
    }
}

TEST(BlendLoopsTest, ATurnedPictureStaysInsideItsRectangleAndFadesToNothingBeyondItsBorder) {
    Fixture turned(30, 20);
    SampleMap map;  // turned by about 30 degrees and enlarged, its corner past the top left
    map.dudx = 0.75;
    map.dudy = 0.43;
    map.dvdx = -0.43;
    map.dvdy = 0.75;
    map.u0 = 4.0;
    map.v0 = -6.0;
    BlendLoops::Sampled(turned.target(), turned.source(), map, 0xffffffffu, BlendLoops::Edge::Clear);
    EXPECT_TRUE(turned.GuardsIntact());
    // Canvas pixel (40, 30) samples picture point (47.5, -0.5) at its centre: beyond
    // the right border, so it keeps the background.
    EXPECT_EQ(turned.canvas[30 * CANVAS_W + 40], BACKGROUND);
    bool drew = false;
    for (uint32_t p : turned.canvas) drew = drew || p != BACKGROUND;
    EXPECT_TRUE(drew);
}

}  // namespace
