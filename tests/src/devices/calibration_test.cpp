// The input offset from taps along a click track: scripted taps at a known delay, with jitter
// and with outliers (a missed beat, a stray double tap).
#include <gtest/gtest.h>

#include "src/devices/calibration.h"

namespace {

constexpr double BEAT = 0.5;
constexpr double FIRST = 2.0;

// Sixteen taps `delayMs` after their clicks, with a small repeating jitter.
std::vector<double> Taps(double delayMs) {
    const double jitterMs[] = {-4, 3, -1, 5, 0, -3, 2, -5, 4, 1, -2, 3, -4, 0, 2, -1};
    std::vector<double> taps;
    for (int beat = 0; beat < Calibration::TAP_COUNT; ++beat)
        taps.push_back(FIRST + beat * BEAT + (delayMs + jitterMs[beat]) / 1000.0);
    return taps;
}

TEST(CalibrationTest, ScriptedTapsAtAKnownDelayFindItWithinTwoMilliseconds) {
    for (double delay : {0.0, 23.0, 40.0, 87.0, -30.0}) {
        const std::vector<double> taps = Taps(delay);
        const auto result = Calibration::Measure(Calibration::TapOffsetsMs(taps, FIRST, BEAT));
        ASSERT_TRUE(result) << delay;
        EXPECT_NEAR(result->offsetMs, delay, 2.0) << delay;
        EXPECT_GT(result->spreadMs, 0.0);
        EXPECT_LT(result->spreadMs, 5.0);
        EXPECT_EQ(result->ignored, 0);
    }
}

TEST(CalibrationTest, UpToThreeOutliersAreIgnored) {
    struct Case {
        std::vector<int> beats;  // taps replaced by an outlier
        std::vector<double> outlierMs;
    };
    const Case cases[] = {
        {{3}, {230.0}},
        {{0, 9}, {-180.0, 250.0}},
        {{1, 7, 14}, {200.0, 190.0, -240.0}},  // a late cluster of two does not pull the median
    };
    for (const Case& c : cases) {
        std::vector<double> taps = Taps(40.0);
        for (size_t k = 0; k < c.beats.size(); ++k)
            taps[static_cast<size_t>(c.beats[k])] = FIRST + c.beats[k] * BEAT + c.outlierMs[k] / 1000.0;
        const auto result = Calibration::Measure(Calibration::TapOffsetsMs(taps, FIRST, BEAT));
        ASSERT_TRUE(result);
        EXPECT_NEAR(result->offsetMs, 40.0, 2.0) << c.beats.size() << " outliers";
        EXPECT_EQ(result->ignored, static_cast<int>(c.beats.size()));
        EXPECT_LT(result->spreadMs, 5.0);
    }
}

TEST(CalibrationTest, TapsWithNoCommonDelayGiveNoResult) {
    std::vector<double> offsets;
    for (int k = 0; k < Calibration::TAP_COUNT; ++k) offsets.push_back(k % 2 ? 200.0 * k : -150.0 * k);
    EXPECT_FALSE(Calibration::Measure(offsets));
    EXPECT_FALSE(Calibration::Measure({}));
    // A tap nearer the next click counts against that click.
    const double taps[] = {FIRST + BEAT - 0.01};
    EXPECT_NEAR(Calibration::TapOffsetsMs(taps, FIRST, BEAT)[0], -10.0, 1e-9);
}

}  // namespace
