/*
 * Checks the limiter on single samples: quiet ones come back exactly equal, loud ones are pulled
 * down with their sign kept.
 */
#include <gtest/gtest.h>

#include "engine/audio/mix_kernels.h"

using engine::mix::SoftLimit;

TEST(AudioSoftLimit, QuietSamplesPassAndLoudOnesStayBelowFullScale) {
    struct Case {
        float in;
        bool unchanged;
    };
    const Case cases[] = {{0.0f, true},  {0.5f, true},  {-0.89f, true}, {0.95f, false},
                          {1.0f, false}, {2.0f, false}, {-3.0f, false}, {40.0f, false}};
    for (const Case& c : cases) {
        const float out = SoftLimit(c.in);
        if (c.unchanged) {
            EXPECT_EQ(out, c.in) << c.in;
        } else {
            // The bound admits exactly 1.0, but the next check still demands a reduction, so an
            // input of 1.0 must come out below 1.0.
            EXPECT_LE(std::fabs(out), 1.0f) << c.in;
            EXPECT_LT(std::fabs(out), std::fabs(c.in)) << c.in;
            EXPECT_EQ(std::signbit(out), std::signbit(c.in)) << c.in;
        }
    }
    EXPECT_LT(SoftLimit(0.95f), SoftLimit(1.2f));  // still rising: loud hits keep their shape
}
