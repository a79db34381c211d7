// Shared pieces of the audio tests: a fixture with a headless audio system whose mix is
// captured, clips made in code, and readers of the captured mix.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/clip_decoder.h"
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

    // A stereo float WAV of 2400 frames at 0.25 whose first samples are NaN, both infinities,
    // both near-largest floats and 0.5: what a hostile float file can hand the decoders.
    static constexpr size_t ODD_FLOAT_FRAMES = 2400;
    static void WriteOddFloats(const std::filesystem::path& file) {
        SF_INFO info{};
        info.samplerate = engine::SAMPLE_RATE;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr);
        std::vector<float> samples(ODD_FLOAT_FRAMES * 2, 0.25f);
        const float odd[] = {std::nanf(""), INFINITY, -INFINITY, 3e38f, -3e38f, 0.5f};
        for (size_t k = 0; k < std::size(odd); ++k) samples[k] = odd[k];
        sf_writef_float(out, samples.data(), static_cast<sf_count_t>(ODD_FLOAT_FRAMES));
        sf_close(out);
    }
    // Every sample finite and within the bound, the odd ones as the decoders turn them.
    static void ExpectOddFloatsBounded(const std::vector<float>& samples) {
        for (float sample : samples) {
            ASSERT_TRUE(std::isfinite(sample));
            ASSERT_LE(std::fabs(sample), engine::ClipDecoder::MAX_SAMPLE);
        }
        EXPECT_EQ(samples[0], 0.0f);
        EXPECT_EQ(samples[3], engine::ClipDecoder::MAX_SAMPLE);
        EXPECT_EQ(samples[5], 0.5f);
    }

    engine::AudioSystem* audio = nullptr;
    std::vector<std::filesystem::path> roots;
};
