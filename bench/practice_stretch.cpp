// Time-stretching a practice section at 75 %: 16 s of stereo music-like sound (a chord with drum
// hits) stretched to 21.3 s by Rubber Band in its offline mode, as the practice does on its worker
// thread. Reports the time per stretch and cpu_per_second: that CPU time over the stretched length,
// the share of one core the stretch costs for the section it plays (100 ms per s is a tenth).
#include <benchmark/benchmark.h>

#include <cmath>

#include "src/practice/song_stretcher.h"

namespace {

constexpr int RATE = 48000;
constexpr double SECONDS = 16.0;
constexpr double SPEED = 0.75;

SongStretcher::Pcm Music() {
    SongStretcher::Pcm pcm;
    pcm.channels = 2;
    pcm.sampleRate = RATE;
    const size_t frames = static_cast<size_t>(SECONDS * RATE);
    pcm.samples.resize(frames * 2);
    unsigned noise = 12345;
    for (size_t k = 0; k < frames; ++k) {
        const double t = static_cast<double>(k) / RATE;
        double v = 0.1 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277.2 * t) + std::sin(2 * M_PI * 329.6 * t));
        const double sinceBeat = std::fmod(t, 0.5);
        noise = noise * 1103515245u + 12345u;
        v += 0.3 * std::exp(-sinceBeat * 30.0) * (static_cast<double>(noise >> 16) / 32768.0 - 1.0);
        pcm.samples[2 * k] = static_cast<float>(v);
        pcm.samples[2 * k + 1] = static_cast<float>(v * 0.9);
    }
    return pcm;
}

void BM_StretchSectionAt75(benchmark::State& state) {
    const SongStretcher::Pcm song = Music();
    size_t frames = 0;
    for (auto _ : state) {
        SongStretcher::Pcm out = SongStretcher::Stretch(song, SPEED);
        frames = out.Frames();
        benchmark::DoNotOptimize(out.samples.data());
    }
    const double stretchedSeconds = static_cast<double>(frames) / RATE;
    state.counters["stretched_s"] = stretchedSeconds;
    // Seconds of work per second of stretched sound (shown in ms per s).
    state.counters["cpu_per_second"] =
        benchmark::Counter(stretchedSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The stretcher may use threads of its own: the CPU time of the whole process is counted.
BENCHMARK(BM_StretchSectionAt75)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
