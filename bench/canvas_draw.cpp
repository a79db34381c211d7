// The canvas's drawing kinds one at a time, on a 1920 x 1080 frame as a window without a GPU has:
// a third-resolution soft layer stretched back over the frame, a turned and tinted beam, a wide
// tinted band at its own size, a picture scaled down, and an opaque backdrop copied. Reports the
// time per draw and the canvas pixels per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/canvas.h"

using namespace engine;

namespace {

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;

// A picture of its own pixels: a soft glow (premultiplied) that fades to clear at its border, or
// an opaque gradient.
struct Picture {
    Canvas canvas;
    Picture(int width, int height, bool soft) {
        canvas.Allocate(width, height, false);
        for (int y = 0; y < height; ++y) {
            uint32_t* row = canvas.row(y);
            for (int x = 0; x < width; ++x) {
                const float dx = (x + 0.5f) / width - 0.5f, dy = (y + 0.5f) / height - 0.5f;
                const float glow = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
                const uint32_t a = soft ? static_cast<uint32_t>(glow * 200.0f) : 255u;
                const uint32_t c = (a * static_cast<uint32_t>(x % 256)) / 255u;
                row[x] = (a << 24) | (c << 16) | ((a / 2) << 8) | a;
            }
        }
    }
    CanvasPicture picture() const { return canvas.picture(); }
};

struct Frame {
    Canvas canvas;
    Frame() {
        canvas.Allocate(WIDTH, HEIGHT, true);
        canvas.Fill(0xff203040u);
    }
};

void Report(benchmark::State& state, int64_t pixelsPerDraw) {
    state.SetItemsProcessed(state.iterations() * pixelsPerDraw);
}

void BM_SoftLayerStretched(benchmark::State& state) {
    Frame frame;
    Picture small(WIDTH / 3, HEIGHT / 3, true);
    for (auto _ : state) {
        frame.canvas.DrawScaled(small.picture(), {0.0f, 0.0f}, 3.0f, {0, 0, WIDTH, HEIGHT});
        benchmark::ClobberMemory();
    }
    Report(state, int64_t{WIDTH} * HEIGHT);
}
BENCHMARK(BM_SoftLayerStretched)->Unit(benchmark::kMillisecond);

void BM_TurnedTinted(benchmark::State& state) {
    Frame frame;
    Picture beam(86, 259, true);
    const float angle = 0.4f;
    PictureMap map;
    map.origin = {300.0f, 100.0f};
    map.axisU = {std::cos(angle), std::sin(angle)};
    map.axisV = {-std::sin(angle), std::cos(angle)};
    for (auto _ : state) {
        frame.canvas.Draw(beam.picture(), map, Color{1.0f, 0.4f, 0.8f, 0.4f});
        benchmark::ClobberMemory();
    }
    Report(state, 86 * 259);
}
BENCHMARK(BM_TurnedTinted)->Unit(benchmark::kMicrosecond);

void BM_OwnSizeTinted(benchmark::State& state) {
    Frame frame;
    Picture band(2057, 302, true);
    for (auto _ : state) {
        frame.canvas.Draw(band.picture(), PictureMap{{-68.0f, 700.0f}}, Color{0.8f, 0.6f, 1.0f, 1.0f});
        benchmark::ClobberMemory();
    }
    Report(state, int64_t{WIDTH} * 302);
}
BENCHMARK(BM_OwnSizeTinted)->Unit(benchmark::kMicrosecond);

void BM_ScaledDown(benchmark::State& state) {
    Frame frame;
    Picture glow(504, 504, true);
    PictureMap map;
    map.origin = {1400.0f, 400.0f};
    map.axisU = {0.72f, 0.0f};
    map.axisV = {0.0f, 0.72f};
    for (auto _ : state) {
        frame.canvas.Draw(glow.picture(), map, Color{1.0f, 1.0f, 1.0f, 1.0f});
        benchmark::ClobberMemory();
    }
    Report(state, 363 * 363);
}
BENCHMARK(BM_ScaledDown)->Unit(benchmark::kMicrosecond);

void BM_OpaqueBackdrop(benchmark::State& state) {
    Frame frame;
    Picture backdrop(WIDTH, HEIGHT, false);
    for (auto _ : state) {
        frame.canvas.Draw(backdrop.picture(), PictureMap{}, Color{1.0f, 1.0f, 1.0f, 1.0f});
        benchmark::ClobberMemory();
    }
    Report(state, int64_t{WIDTH} * HEIGHT);
}
BENCHMARK(BM_OpaqueBackdrop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
