// The mixer's cost: one 256-frame block with 1, 16, 64 and 128 voices playing looping clips
// spread over the groups and the direct bus, in nanoseconds per voice-frame, and the share of
// the block's real-time period (256 / 48000 s) that mixing it takes. The ramping case changes
// every voice's volume before every block, the costliest path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_renderer.h"
#include "engine/audio/voice_table.h"

namespace {

constexpr int BLOCK = 256;

std::shared_ptr<engine::AudioClip> NoiseClip(int channels) {
    std::vector<float> samples(static_cast<size_t>(2 * engine::SAMPLE_RATE * channels));
    uint32_t state = 12345;
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
    }
    return engine::AudioClip::Create("noise", channels, engine::SAMPLE_RATE, std::move(samples));
}

void MixBlocks(benchmark::State& state, bool ramping) {
    const int voices = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    auto renderer = std::make_unique<engine::AudioRenderer>(BLOCK);
    engine::VoiceTable table(*renderer);
    auto clip = NoiseClip(channels);
    const engine::MixBus buses[] = {engine::MixBus::Drums, engine::MixBus::Music, engine::MixBus::Effects,
                                    engine::MixBus::Direct};
    std::vector<engine::VoiceHandle> handles;
    for (int i = 0; i < voices; ++i) {
        engine::VoiceStart start;
        start.clip = clip;
        start.position = (i * 4099) % clip->samples();  // different places of the clip
        start.loop = true;
        start.volume = 0.5f;
        start.bus = buses[i % 4];
        handles.push_back(table.StartTransient(start));
    }
    std::vector<float> out(BLOCK * engine::OUTPUT_CHANNELS);
    renderer->RenderBlock(out.data());

    double totalNs = 0.0;
    float volume = 0.5f;
    for (auto _ : state) {
        if (ramping) {
            volume = volume == 0.5f ? 0.4f : 0.5f;
            for (const auto& h : handles) table.SetVolume(h, volume);
        }
        const auto begin = std::chrono::steady_clock::now();
        renderer->RenderBlock(out.data());
        totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(out.data());
        table.Collect();
    }
    const double perBlock = totalNs / static_cast<double>(state.iterations());
    const double periodNs = 1e9 * BLOCK / engine::SAMPLE_RATE;
    state.counters["ns_per_voice_frame"] = perBlock / (static_cast<double>(voices) * BLOCK);
    state.counters["block_share_pct"] = 100.0 * perBlock / periodNs;
    state.counters["ns_per_block"] = perBlock;
}

void BM_MixVoices(benchmark::State& state) { MixBlocks(state, false); }
void BM_MixVoicesRamping(benchmark::State& state) { MixBlocks(state, true); }

// Arguments: voices, channels of the clip.
BENCHMARK(BM_MixVoices)
    ->ArgsProduct({{1, 16, 64, 128}, {1, 2}})
    ->ArgNames({"voices", "channels"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixVoicesRamping)->Args({64, 2})->ArgNames({"voices", "channels"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
