// Tap to first sample through the whole game path of a pad on the real-time audio path: a key
// press is queued to the engine's input (stamped with the audio clock as it arrives), turned into a
// touch on the pad by PadKeys, pressed (free play, so every tap takes the native sample path),
// scheduled by the native player's SoundPool one block after the press, mixed by the audio thread
// of the silent real-time device (a sound card's timing without a sound card), and its first
// sample found in the captured mix. Presses come at random moments against the block clock.
//
// The reported time is the mean latency; the counters are in audio frames and milliseconds, with
// the spread from the fastest to the slowest percent of taps as jitter_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/audio_center.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/pad_keys.h"
#include "src/input/ui_drum_button.h"
#include "src/scenes/game_templates.h"
#include "src/scenes/level_scene_stub.h"
#include "tests/support/wav_file.h"

namespace {

constexpr int RATE = engine::SAMPLE_RATE;
constexpr int SNARE = 1;

void WriteSample(const std::filesystem::path& file) { WriteMonoWav(file, std::vector<int16_t>(4800, 16000), RATE); }

int64_t Onset(const engine::AudioSystem& audio, int64_t from, int64_t to) {
    for (int64_t frame = from; frame < to; ++frame) {
        if (std::fabs(audio.CapturedSample(frame, 0)) > 0.05f) return frame;
    }
    return -1;
}

// A level scene in free play around samples of our own, on the given audio system.
void OpenBenchLevel() {
    engine::Log::SetEcho(false);
    engine::Random::Seed(1);
    GameTemplates::RegisterAll();
    AudioCenter::Release();
    GameController* controller = GameManager::Instance()->gameController;
    controller->SetCurrentLvl(1);
    controller->SetGameMode(GameModes::FreePlay);
    engine::SceneManager::Register("BenchLevel", -1, [](engine::Scene&) {
        LevelSceneStub::PadClips clips;
        LevelSceneStub::BuildObjects(engine::AudioClip::Create("silence", 1, RATE, std::vector<float>(RATE, 0.0f)),
                                     clips);
    });
    engine::SceneManager::LoadScene("BenchLevel");
}

void WriteSamples() {
    const auto root = std::filesystem::temp_directory_path() / "drumfall-bench-pad-tap";
    for (const char* name : DrumsGUIManager::PAD_SOUNDS) {
        WriteSample(root / "Resources" / "Sounds" / (std::string(name) + ".mp3"));
    }
    engine::Resources::SetRoots({root});
}

void CloseBenchLevel() {
    engine::World::Reset();
    engine::GestureSystem::Reset();
    AudioCenter::Release();
    engine::AudioSystem::StopHeadless();
}

double Percentile(const std::vector<int64_t>& sorted, int percent) {
    const size_t at = std::min(sorted.size() - 1, sorted.size() * static_cast<size_t>(percent) / 100);
    return static_cast<double>(sorted[at]);
}

void Report(benchmark::State& state, std::vector<int64_t> latencies, int block) {
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    double sum = 0.0;
    for (int64_t l : latencies) sum += static_cast<double>(l);
    const double mean = sum / static_cast<double>(latencies.size());
    const double toMs = 1000.0 / RATE;
    state.counters["block_frames"] = block;
    state.counters["min_frames"] = static_cast<double>(latencies.front());
    state.counters["mean_frames"] = mean;
    state.counters["max_frames"] = static_cast<double>(latencies.back());
    state.counters["mean_ms"] = mean * toMs;
    state.counters["p1_ms"] = Percentile(latencies, 1) * toMs;
    state.counters["p99_ms"] = Percentile(latencies, 99) * toMs;
    state.counters["jitter_ms"] = (Percentile(latencies, 99) - Percentile(latencies, 1)) * toMs;
}

// The frame loop runs the moment a press is queued, as a window does after polling its events.
void BM_PadTapToFirstSampleRealTime(benchmark::State& state) {
    const int block = static_cast<int>(state.range(0));
    engine::ResetEngineState();
    WriteSamples();
    engine::AudioSystem::Config config;
    config.device = engine::AudioSystem::DeviceKind::RealTime;
    config.useSdl = false;
    config.capture = true;
    config.blockFrames = block;
    engine::AudioSystem& audio = engine::AudioSystem::StartHeadless(config);
    OpenBenchLevel();
    for (int i = 0; i < 3; ++i) engine::FrameLoop::Frame(1.0 / 60.0);

    std::mt19937 random(7);
    std::uniform_int_distribution<int> pauseMicros(0, 6000);
    std::vector<int64_t> latencies;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
        engine::InputEvent press{engine::InputEvent::Type::KeyDown, PadKeys::DEFAULT_KEYS[SNARE]};
        engine::Input::Queue(press);
        const int64_t arrival = engine::Input::clockFrame();
        engine::FrameLoop::Frame(1.0 / 60.0);
        int64_t onset = -1;
        for (int wait = 0; wait < 400 && onset < 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            engine::FrameLoop::Frame(0.0005);  // brings the rendered blocks into the capture
            onset = Onset(audio, arrival, audio.captureStartFrame() + static_cast<int64_t>(audio.capture().size() / 2));
        }
        if (onset < 0) {
            state.SkipWithError("the tap made no sound");
            break;
        }
        latencies.push_back(onset - arrival);
        state.SetIterationTime(static_cast<double>(onset - arrival) / RATE);
        engine::Input::Queue({engine::InputEvent::Type::KeyUp, PadKeys::DEFAULT_KEYS[SNARE]});
        for (int i = 0; i < 12; ++i) {  // let the sample end before the next press
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine::FrameLoop::Frame(0.01);
        }
        audio.ClearCapture();
    }
    CloseBenchLevel();
    Report(state, std::move(latencies), block);
}
BENCHMARK(BM_PadTapToFirstSampleRealTime)
    ->ArgNames({"block"})
    ->Args({128})
    ->Args({256})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
