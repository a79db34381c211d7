// Streamed clips: a long file at the device rate stays on disk and plays through a ring that the
// stream worker fills, with the same frame-exact starts, pauses, seeks and loops as a decoded clip.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/frame_loop.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/clip_decoder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioStream;
using engine::SAMPLE_RATE;

namespace {

class AudioStreamTest : public AudioTest {
protected:
    static constexpr int64_t LENGTH = 25 * SAMPLE_RATE;  // long enough to be streamed

    // A mono float WAV whose every frame holds RampValue(frame), so a captured sample names the
    // clip frame that sounded.
    std::filesystem::path WriteRamp() {
        const auto file = dataDir / "song.wav";
        SF_INFO info{};
        info.samplerate = SAMPLE_RATE;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
        std::vector<float> samples(static_cast<size_t>(LENGTH));
        for (int64_t i = 0; i < LENGTH; ++i) samples[static_cast<size_t>(i)] = RampValue(i);
        sf_writef_float(out, samples.data(), LENGTH);
        sf_close(out);
        return file;
    }

    AudioSource* NewSource() {
        auto clip = AudioClip::LoadFile(WriteRamp());
        auto* source = engine::GameObject::Create("Song")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = clip;
        return source;
    }

    // Every frame of [from, to) holds the clip frame `first` + (f − from), going round at the end.
    void ExpectRun(int64_t from, int64_t to, int64_t first) const {
        for (int64_t f = from; f < to; ++f) {
            ASSERT_EQ(RampFrame(Left(f)), (first + f - from) % LENGTH) << "frame " << f;
        }
    }
};

TEST_F(AudioStreamTest, ALongFileStreamsAndAShortOneIsDecoded) {
    auto song = AudioClip::LoadFile(WriteRamp());
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(song->streamed());
    EXPECT_EQ(song->data(), nullptr);
    EXPECT_EQ(song->samples(), LENGTH);
    auto whole = AudioClip::LoadFileInMemory(dataDir / "song.wav");
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->streamed());
    EXPECT_EQ(whole->samples(), LENGTH);
}

TEST_F(AudioStreamTest, AScheduledStartFromAnyPositionIsFrameExact) {
    struct Case {
        const char* name;
        int64_t position;
        int64_t framesAhead;  // from the next block
    };
    const Case cases[] = {
        {"from the start, inside a block", 0, 4800 + 37},
        {"from a stage's marker", 12 * SAMPLE_RATE + 555, SAMPLE_RATE},
        {"right away, late in the song", 20 * SAMPLE_RATE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = NewSource();
        source->SetTimeSamples(c.position);
        const int64_t start = Now() + c.framesAhead;
        source->PlayScheduled(static_cast<double>(start) / SAMPLE_RATE);
        driver.RunSeconds(0.5 + static_cast<double>(c.framesAhead) / SAMPLE_RATE);
        EXPECT_EQ(source->startedFrame(), start);
        EXPECT_EQ(Left(start - 1), 0.0f);
        ExpectRun(start, Now(), c.position);
        engine::Destroy(source->gameObject());
        driver.RunSeconds(0.1);
    }
}

TEST_F(AudioStreamTest, PauseSeekAndLoopKeepThePlayheadExact) {
    AudioSource* source = NewSource();
    source->Play();
    const int64_t start = Now();
    driver.RunSeconds(0.4);
    const int64_t pausedAt = Now();
    source->Pause();
    driver.RunSeconds(3.5);  // longer than the ring: the stream must hold its place, not run on
    const int64_t resumedAt = Now() + 1000;
    source->PlayScheduled(static_cast<double>(resumedAt) / SAMPLE_RATE);
    driver.RunSeconds(0.3);
    ExpectRun(start, pausedAt, 0);
    EXPECT_EQ(FirstSounding(pausedAt), resumedAt);
    ExpectRun(resumedAt, Now(), pausedAt - start);

    source->SetTimeSamples(LENGTH - 3000);  // close to the end, with the loop on
    source->loop = true;
    const int64_t seekAt = Now();
    driver.RunSeconds(0.3);
    ExpectRun(seekAt, Now(), LENGTH - 3000);
}

TEST_F(AudioStreamTest, OnTheRealTimeDeviceTheWorkerKeepsUpWithTheAudioThread) {
    engine::AudioSystem::StopHeadless();
    engine::AudioSystem::Config config;
    config.device = engine::AudioSystem::DeviceKind::RealTime;
    config.useSdl = false;
    config.capture = true;
    config.limiter = false;
    audio = &engine::AudioSystem::StartHeadless(config);
    AudioSource* source = NewSource();
    source->SetTimeSamples(5 * SAMPLE_RATE);
    const int64_t start = audio->renderedFrames() + SAMPLE_RATE / 4;
    source->PlayScheduled(static_cast<double>(start) / SAMPLE_RATE);
    // A second of music after the start, longer than the worker's idle wait many times over.
    while (audio->captureStartFrame() + static_cast<int64_t>(audio->capture().size()) / 2 < start + SAMPLE_RATE) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine::FrameLoop::Frame(0.01);
    }
    EXPECT_EQ(source->startedFrame(), start);
    ExpectRun(start, start + SAMPLE_RATE, 5 * SAMPLE_RATE);
}

TEST_F(AudioStreamTest, FramesNotYetDecodedAreSilentAndSkipped) {
    const auto file = WriteRamp();
    AudioStream stream(file, LENGTH, 1, 1000);
    std::vector<float> out(512, -1.0f);
    EXPECT_FALSE(stream.Ready(512));
    stream.Read(out.data(), 512);  // before any decoding: silence, and the place moves on
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[511], 0.0f);
    EXPECT_EQ(stream.missedFrames(), 512u);

    EXPECT_GT(stream.Fill(), 0);
    ASSERT_TRUE(stream.Ready(512));
    stream.Read(out.data(), 512);
    EXPECT_EQ(RampFrame(out[0]), 1000 + 512);
    EXPECT_EQ(RampFrame(out[511]), 1000 + 1023);

    AudioStream broken(dataDir / "missing.wav", LENGTH, 1, 0);
    EXPECT_EQ(broken.Fill(), 0);
    EXPECT_TRUE(broken.failed());
    EXPECT_TRUE(broken.Ready(512)) << "a failed stream must not hold the headless mix up";
}

}  // namespace

namespace {

TEST_F(AudioStreamTest, NonFiniteAndHugeFloatSamplesStreamBounded) {
    const auto file = dataDir / "odd-floats-streamed.wav";
    WriteOddFloats(file);
    AudioStream stream(file, ODD_FLOAT_FRAMES, 2, 0);
    ASSERT_GT(stream.Fill(), 0);
    std::vector<float> read(ODD_FLOAT_FRAMES * 2);
    stream.Read(read.data(), static_cast<int>(ODD_FLOAT_FRAMES));
    ExpectOddFloatsBounded(read);
}

}  // namespace
