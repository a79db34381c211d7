// Clips: every supported format decodes, a clip of another rate is converted so it plays at the
// right pitch and length, and a broken file gives one error and no clip.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_decoder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::AudioClip;
using engine::Log;
using engine::LogLevel;
using engine::SAMPLE_RATE;

namespace {

class AudioClipTest : public AudioTest {
protected:
    // Writes a sine with libsndfile; false when this libsndfile cannot write the format.
    bool WriteSine(const std::filesystem::path& file, int format, int rate, int channels, double seconds, double hz) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
        if (!out) return false;
        const auto frames = static_cast<sf_count_t>(seconds * rate);
        std::vector<float> samples(static_cast<size_t>(frames * channels));
        for (sf_count_t i = 0; i < frames; ++i) {
            const float v = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
            for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i * channels + c)] = v;
        }
        sf_writef_float(out, samples.data(), frames);
        sf_close(out);
        return true;
    }

    // Frequency of a sine from its rising zero crossings over [first, first + count).
    template <class Sample>
    static double Frequency(Sample sample, int64_t first, int64_t count) {
        int crossings = 0;
        int64_t firstCrossing = -1;
        int64_t lastCrossing = -1;
        for (int64_t i = first + 1; i < first + count; ++i) {
            if (sample(i - 1) < 0.0f && sample(i) >= 0.0f) {
                if (firstCrossing < 0) firstCrossing = i;
                lastCrossing = i;
                ++crossings;
            }
        }
        if (crossings < 2) return 0.0;
        return (crossings - 1) * static_cast<double>(SAMPLE_RATE) / static_cast<double>(lastCrossing - firstCrossing);
    }
};

TEST_F(AudioClipTest, EveryFormatDecodesToTheDeviceRate) {
    struct Case {
        const char* file;
        int format;
        int64_t slack;  // frames an encoder may add as padding
    };
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0},
        {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = dataDir / c.file;
        ASSERT_TRUE(WriteSine(file, c.format, SAMPLE_RATE, 2, 0.5, 440.0)) << sf_strerror(nullptr);
        auto clip = AudioClip::LoadFile(file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), SAMPLE_RATE);
        EXPECT_GE(clip->samples(), SAMPLE_RATE / 2);
        EXPECT_LE(clip->samples(), SAMPLE_RATE / 2 + c.slack);
        const float* data = clip->data();
        EXPECT_NEAR(Frequency([&](int64_t i) { return data[2 * i]; }, 4000, 16000), 440.0, 1.0);
    }
}

TEST_F(AudioClipTest, A44100HzFilePlaysAtTheRightPitchAndLength) {
    const auto file = dataDir / "tone44.wav";
    ASSERT_TRUE(WriteSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 1.0, 441.0));
    auto clip = AudioClip::LoadFile(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sourceFrequency(), 44100);
    EXPECT_NEAR(static_cast<double>(clip->samples()), SAMPLE_RATE, 1.0);
    EXPECT_NEAR(clip->length(), 1.0, 1e-4);

    auto* source = engine::GameObject::Create("Source")->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->Play();
    const int64_t start = Now();
    driver.RunSeconds(1.2);
    EXPECT_NEAR(Frequency([&](int64_t i) { return Left(i); }, start + 1000, SAMPLE_RATE - 2000), 441.0, 0.5);
    int64_t lastSounding = start;
    for (int64_t f = start; f < Now(); ++f) {
        if (std::fabs(Left(f)) > 1e-3f) lastSounding = f;
    }
    EXPECT_NEAR(static_cast<double>(lastSounding - start), SAMPLE_RATE, 20.0);
}

TEST_F(AudioClipTest, AFileThatCannotBeDecodedGivesOneErrorAndNoClip) {
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"noise.wav", std::string(4096, '\x5a')},
        {"empty.ogg", ""},
        {"header-only.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Log::Clear();
        const auto file = dataDir / c.file;
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(AudioClip::LoadFile(file), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
    }
    Log::Clear();
    engine::Resources::SetRoots({dataDir});
    EXPECT_EQ(AudioClip::Load("Resources/Sounds/Missing"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Missing"), 1);
}

// A float file may hold NaN, infinity or absurd values: decoded, they are silence or bounded, so
// nothing that sums or filters the samples runs off to infinity.
TEST_F(AudioClipTest, NonFiniteAndHugeFloatSamplesDecodeBounded) {
    const auto file = dataDir / "odd-floats.wav";
    WriteOddFloats(file);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto decoded = engine::ClipDecoder::Decode(bytes, error);
    ASSERT_TRUE(decoded) << error;
    ExpectOddFloatsBounded(decoded->samples);
}

TEST_F(AudioClipTest, LoadingOneResourceTwiceSharesItsSamples) {
    std::filesystem::create_directories(dataDir / "Sounds");
    ASSERT_TRUE(WriteSine(dataDir / "Sounds" / "Kick.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SAMPLE_RATE, 1, 0.1, 100));
    engine::Resources::SetRoots({dataDir});
    auto first = AudioClip::Load("Sounds/Kick");
    auto second = AudioClip::Load("Sounds/Kick.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name(), "Kick");
}

}  // namespace
