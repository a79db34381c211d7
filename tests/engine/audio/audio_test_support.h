// Shared pieces of the audio tests: a fixture with a headless audio system whose mix is
// captured, clips made in code, and readers of the captured mix.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_system.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_test.h"

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roots = engine::Resources::Roots();
        engine::AudioSystem::Config config;
        config.capture = true;
        config.limiter = false;  // these tests read exact sample values of the raw mix
        audio = &engine::AudioSystem::StartHeadless(config);
    }
    void TearDown() override {
        engine::AudioSystem::StopHeadless();
        EngineTest::TearDown();
        engine::Resources::SetRoots(roots);  // tests may point the resources at their data directory
    }

    // A mono clip at the device rate.
    static std::shared_ptr<engine::AudioClip> Clip(std::vector<float> samples, const char* name = "clip") {
        return engine::AudioClip::Create(name, 1, engine::SAMPLE_RATE, std::move(samples));
    }
    // Every frame its own value, (i + 1) / 2^18 (exact in float), so a captured sample tells
    // which clip frame was playing.
    static std::shared_ptr<engine::AudioClip> Ramp(int frames) {
        std::vector<float> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = RampValue(i);
        return Clip(std::move(samples), "ramp");
    }
    // A power of two keeps every value exact; 2^18 keeps a 25 s ramp under the decoders' sample
    // bound of 16, which a streamed or decoded clip is clamped to.
    static float RampValue(int64_t frame) { return static_cast<float>(frame + 1) / 262144.0f; }
    static int64_t RampFrame(float value) { return std::llround(value * 262144.0f) - 1; }
    static std::shared_ptr<engine::AudioClip> Constant(int frames, float value) {
        return Clip(std::vector<float>(static_cast<size_t>(frames), value), "constant");
    }

    float Left(int64_t frame) const { return audio->CapturedSample(frame, 0); }
    // First frame at or after `from` whose left sample is not zero; -1 when none was captured.
    int64_t FirstSounding(int64_t from = 0) const {
        const int64_t end = audio->captureStartFrame() + static_cast<int64_t>(audio->capture().size()) / 2;
        for (int64_t f = std::max(from, audio->captureStartFrame()); f < end; ++f) {
            if (Left(f) != 0.0f) return f;
        }
        return -1;
    }
    int64_t Now() const { return engine::AudioSettings::dspFrames(); }

    engine::AudioSystem* audio = nullptr;
    std::vector<std::filesystem::path> roots;
};
