// The chart clock's arithmetic on its own: a fresh start, a resume in place, and the picture clock
// that follows the block-stepped chart clock.
#include "src/chart/playback_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr float TOLERANCE = 1.0f / 48000.0f;

TEST(PlaybackClock, AFreshStartRunsFromTheStartDelayBeforeTheSongPosition) {
    struct Case {
        float startTime;
        float songPosition;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{136.993f, 136.993f}}) {
        SCOPED_TRACE(c.startTime);
        PlaybackClock clock;
        clock.startTime = c.startTime;
        EXPECT_FALSE(clock.Begin(50.0, c.songPosition, TOLERANCE));
        EXPECT_DOUBLE_EQ(clock.initTime, 51.0);
        EXPECT_NEAR(clock.tmpPrevTime, c.startTime - 1.0, 1e-4);
        EXPECT_FLOAT_EQ(clock.tmpVisualTime, static_cast<float>(clock.tmpPrevTime));
        clock.Advance(51.0, 1.0f / 60.0f);
        EXPECT_NEAR(clock.tmpTime, c.startTime, 1e-4) << "the song's start is the start position";
    }
}

TEST(PlaybackClock, AResumeGoesOnFromThePausedPositionAndKeepsThePicture) {
    PlaybackClock clock;
    clock.startTime = 10.0f;
    clock.tmpVisualTime = 12.01f;  // where the pause froze the picture
    EXPECT_TRUE(clock.Begin(80.0, 12.03f, TOLERANCE));
    EXPECT_NEAR(clock.ChartTimeAt(80.0), 12.03, 1e-5);
    EXPECT_NEAR(clock.ChartTimeAt(80.5), 12.53, 1e-5);
    EXPECT_FLOAT_EQ(clock.tmpVisualTime, 12.01f);
}

TEST(PlaybackClock, ThePictureRunsOnFrameTimeAndMeetsTheChartClockHalfwayWhenItSteps) {
    PlaybackClock clock;
    clock.Begin(0.0, 0.0f, TOLERANCE);
    clock.Advance(1.0, 0.0f);
    const float before = clock.tmpVisualTime;
    clock.Advance(1.0, 0.01f);  // the chart clock has not moved: frame time only
    EXPECT_FLOAT_EQ(clock.tmpVisualTime, before + 0.01f);
    clock.Advance(1.1, 0.01f);  // it stepped: halfway between the two
    EXPECT_NEAR(clock.tmpVisualTime, (before + 0.02f + 0.1f) * 0.5f, 1e-5);
}

}  // namespace
