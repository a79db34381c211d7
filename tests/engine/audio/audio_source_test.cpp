// Audio sources through the real mix on the headless null device: scheduled starts on exact
// frames, pause and resume, the playhead, looping, mute and one-shots.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::AudioSource;
using engine::GameObject;
using engine::SAMPLE_RATE;

namespace {

class AudioSourceTest : public AudioTest {
protected:
    AudioSource* NewSource(std::shared_ptr<engine::AudioClip> clip) {
        auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = std::move(clip);
        return source;
    }
};

TEST_F(AudioSourceTest, ScheduledClickStartsOnExactlyItsFrame) {
    struct Case {
        const char* name;
        double framesAhead;  // from the start of the next block; negative is in the past
        int64_t expectedAhead;
    };
    const Case cases[] = {
        {"inside a block", 4800 + 37, 4800 + 37},           {"on a block edge", 256 * 20, 256 * 20},
        {"between two frames, rounded down", 1000.4, 1000}, {"between two frames, rounded up", 1000.6, 1001},
        {"in the past: the next block", -4800, 0},
    };
    auto click = Constant(64, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.RunSeconds(0.5);  // earlier cases have ended
        AudioSource* source = NewSource(click);
        const int64_t nextBlock = Now();
        source->PlayScheduled((static_cast<double>(nextBlock) + c.framesAhead) / SAMPLE_RATE);
        driver.RunSeconds(0.2);
        const int64_t expected = nextBlock + c.expectedAhead;
        EXPECT_EQ(FirstSounding(nextBlock), expected);
        EXPECT_EQ(source->startedFrame(), expected);
        EXPECT_EQ(Left(expected + 63), 1.0f);
        EXPECT_EQ(Left(expected + 64), 0.0f);
        engine::Destroy(source->gameObject());
    }
}

TEST_F(AudioSourceTest, PauseHoldsTheFrameAndUnPauseContinuesFromItAtTheNextBlock) {
    AudioSource* source = NewSource(Ramp(5 * SAMPLE_RATE));
    source->Play();
    const int64_t start = Now();
    EXPECT_TRUE(source->isPlaying());  // before the audio thread has seen the command
    driver.RunSeconds(0.5);

    const int64_t pausedAt = Now();  // the pause takes hold at the next block
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    driver.RunSeconds(1.3);
    EXPECT_EQ(RampFrame(Left(pausedAt - 1)), pausedAt - 1 - start);
    EXPECT_EQ(FirstSounding(pausedAt), -1) << "silent while paused";
    EXPECT_EQ(source->timeSamples(), pausedAt - start);

    const int64_t resumedAt = Now();
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    driver.RunSeconds(0.2);
    EXPECT_EQ(FirstSounding(pausedAt), resumedAt);
    for (int64_t f = resumedAt; f < resumedAt + 2048; ++f) {
        ASSERT_EQ(RampFrame(Left(f)), f - resumedAt + (pausedAt - start)) << "frame " << f;
    }
}

TEST_F(AudioSourceTest, APausedSourceScheduledAgainContinuesOnTheScheduledFrame) {
    // How a paused song is resumed on the DSP clock: PlayScheduled on the paused source.
    AudioSource* source = NewSource(Ramp(5 * SAMPLE_RATE));
    source->Play();
    const int64_t start = Now();
    driver.RunSeconds(0.3);
    const int64_t pausedAt = Now();
    source->Pause();
    driver.RunSeconds(0.5);
    const int64_t resumeFrame = Now() + 12345;
    source->PlayScheduled(static_cast<double>(resumeFrame) / SAMPLE_RATE);
    EXPECT_TRUE(source->isPlaying());
    driver.RunSeconds(0.5);
    EXPECT_EQ(FirstSounding(pausedAt), resumeFrame);
    EXPECT_EQ(RampFrame(Left(resumeFrame)), pausedAt - start);
}

TEST_F(AudioSourceTest, TimeSetIsReadBackAndMovesThePlayhead) {
    AudioSource* source = NewSource(Ramp(5 * SAMPLE_RATE));
    source->SetTime(1.5);  // stopped: the next start begins there
    EXPECT_DOUBLE_EQ(source->time(), 1.5);
    source->Play();
    const int64_t start = Now();
    driver.Step();
    EXPECT_EQ(RampFrame(Left(start)), 72000);

    source->SetTime(3.25);  // playing: read back at once, heard from the next block
    EXPECT_DOUBLE_EQ(source->time(), 3.25);
    const int64_t seekAt = Now();
    driver.Step();
    EXPECT_EQ(RampFrame(Left(seekAt)), 156000);
    EXPECT_DOUBLE_EQ(source->time(), 3.25 + static_cast<double>(Now() - seekAt) / SAMPLE_RATE);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
    source->SetTime(99.0);  // past the end: clamped to the clip
    EXPECT_DOUBLE_EQ(source->time(), 5.0);
}

TEST_F(AudioSourceTest, ALoopWrapsWithoutAGapAndMuteKeepsThePosition) {
    constexpr int LENGTH = 1000;
    AudioSource* source = NewSource(Ramp(LENGTH));
    source->loop = true;
    source->Play();
    const int64_t start = Now();
    driver.RunSeconds(0.25);  // twelve wraps
    auto expectLoopFrom = [&](int64_t from, int64_t to) {
        for (int64_t f = from; f < to; ++f) {
            ASSERT_EQ(RampFrame(Left(f)), (f - start) % LENGTH) << "frame " << f;
        }
    };
    expectLoopFrom(start, Now());

    source->mute = true;  // sent at the end of the frame, faded out over the next block
    driver.Step();
    const int64_t mutedFrom = Now();
    driver.RunSeconds(0.3);
    EXPECT_EQ(FirstSounding(mutedFrom), -1);
    EXPECT_TRUE(source->isPlaying());

    source->mute = false;
    driver.Step();
    const int64_t heardFrom = Now();
    driver.RunSeconds(0.1);
    expectLoopFrom(heardFrom, Now());
}

TEST_F(AudioSourceTest, OneShotsOverlapFollowTheSourceAndStopWithIt) {
    AudioSource* source = NewSource(nullptr);
    source->PlayOneShot(Constant(SAMPLE_RATE, 0.25f));
    source->PlayOneShot(Constant(SAMPLE_RATE, 0.25f), 0.5f);
    const int64_t start = Now();
    driver.Step();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(Left(start), 0.25f + 0.125f);

    source->volume = 0.5f;  // reaches the one-shots too
    driver.Step(2);
    EXPECT_FLOAT_EQ(Left(Now() - 1), 0.5f * (0.25f + 0.125f));

    source->Stop();
    const int64_t stoppedAt = Now();
    driver.Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(FirstSounding(stoppedAt), -1);
}

TEST_F(AudioSourceTest, AClipThatEndsStopsPlayingAndRewinds) {
    AudioSource* source = NewSource(Constant(1000, 0.5f));
    source->Play();
    driver.Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0.0);
}

}  // namespace

// Two parts of one song on two sources, the second following the first: an impulse at the same
// clip frame of each must land on one output frame however the leader is started, paused and moved.
TEST_F(AudioSourceTest, AFollowerStartsPausesAndSeeksOnTheLeadersFrames) {
    const int frames = 3 * SAMPLE_RATE;
    auto impulses = [&](float level) {
        std::vector<float> samples(static_cast<size_t>(frames), 0.0f);
        for (int at : {1000, SAMPLE_RATE + 500, 2 * SAMPLE_RATE + 100}) samples[static_cast<size_t>(at)] = level;
        return Clip(std::move(samples));
    };
    AudioSource* leader = NewSource(impulses(0.25f));
    AudioSource* follower = NewSource(impulses(0.5f));
    follower->Follow(leader);
    ASSERT_EQ(follower->leader(), leader);

    const int64_t start = Now() + 777;
    leader->PlayScheduled(static_cast<double>(start) / SAMPLE_RATE);
    driver.RunSeconds(0.3);
    EXPECT_EQ(follower->startedFrame(), leader->startedFrame());
    EXPECT_EQ(Left(start + 1000), 0.75f);  // both impulses on one frame
    leader->Pause();
    driver.RunSeconds(0.2);
    EXPECT_EQ(follower->timeSamples(), leader->timeSamples());
    leader->UnPause();
    driver.RunSeconds(0.2);
    EXPECT_EQ(follower->timeSamples(), leader->timeSamples());
    // A seek moves both; the next impulses still coincide.
    leader->SetTimeSamples(2 * SAMPLE_RATE);
    const int64_t from = Now();
    driver.RunSeconds(0.3);
    const int64_t hit = FirstSounding(from);
    ASSERT_GE(hit, 0);
    EXPECT_EQ(Left(hit), 0.75f);
    leader->Stop();
    driver.RunSeconds(0.05);
    EXPECT_FALSE(follower->isPlaying());
    // Untied, it no longer moves with the leader.
    follower->Follow(nullptr);
    leader->Play();
    driver.RunSeconds(0.05);
    EXPECT_FALSE(follower->isPlaying());
}
