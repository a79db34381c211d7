// Tap to first sample: a key press goes the whole real path — stamped with the DSP clock when it
// is queued, dispatched to an observer that plays a sample through a SoundPool, the command
// through the lock-free queue to the real-time audio thread — and the voice's start frame is
// compared with the press's arrival frame. Presses come at random moments against the block
// clock. The silent real-time device stands in for the sound card, with the same 256-frame
// blocks; the reported time is the mean latency, the counters are in frames.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/sound_pool.h"
#include "engine/resources/resources.h"

namespace {

std::filesystem::path WriteTapSample() {
    const auto dir = std::filesystem::temp_directory_path() / "drumfall-bench-tap";
    std::filesystem::create_directories(dir);
    const auto file = dir / "Tap.wav";
    SF_INFO info{};
    info.samplerate = engine::SAMPLE_RATE;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
    std::vector<float> samples(4800, 0.5f);
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(out);
    return file;
}

void BM_TapToFirstSample(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::AudioSystem system;
    engine::AudioSystem::Config config;
    config.device = engine::AudioSystem::DeviceKind::RealTime;
    config.useSdl = false;
    if (!system.Start(config)) {
        state.SkipWithError("the real-time device did not start");
        return;
    }
    const auto file = WriteTapSample();
    engine::Resources::SetRoots({file.parent_path()});
    engine::platform::SoundPool pool;
    const int id = pool.Load("Tap");
    engine::VoiceHandle voice;
    engine::Input::keyObservers.push_back([&](const engine::InputEvent& e) {
        if (e.type == engine::InputEvent::Type::KeyDown) voice = pool.Play(id, 1.0f);
    });

    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseMicros(0, 6000);
    std::vector<int64_t> latencies;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
        engine::InputEvent press{engine::InputEvent::Type::KeyDown, engine::Key::Space};
        engine::Input::Queue(press);
        const int64_t arrival = engine::Input::clockFrame();
        engine::Input::Dispatch();
        while (system.voices().StartedFrame(voice) < 0) std::this_thread::yield();
        const int64_t latency = system.voices().StartedFrame(voice) - arrival;
        latencies.push_back(latency);
        state.SetIterationTime(static_cast<double>(latency) / engine::SAMPLE_RATE);
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, engine::Key::Space});
        engine::Input::Dispatch();
        system.AdvanceTime(0.0);
    }
    engine::Input::keyObservers.clear();
    const int block = system.blockFrames();
    system.Shutdown();

    std::sort(latencies.begin(), latencies.end());
    double sum = 0.0;
    for (int64_t l : latencies) sum += static_cast<double>(l);
    state.counters["mean_frames"] = sum / static_cast<double>(latencies.size());
    state.counters["p99_frames"] = static_cast<double>(latencies[latencies.size() * 99 / 100]);
    state.counters["max_frames"] = static_cast<double>(latencies.back());
    state.counters["block_frames"] = block;
}
BENCHMARK(BM_TapToFirstSample)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
