#include "src/songs/real_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The transform's power spectrum against a plain DFT, for sizes from the smallest to the charter's.
TEST(RealFftTest, PowerMatchesAPlainDft) {
    for (std::size_t size : {4u, 8u, 64u, 1024u}) {
        RealFft fft(size);
        ASSERT_EQ(fft.Size(), size);
        std::vector<float> input(size), power(fft.Bins());
        for (std::size_t k = 0; k < size; ++k) input[k] = static_cast<float>(std::sin(0.37 * k) + 0.5 * std::cos(1.9 * k * k / size) + (k % 3 == 0 ? 0.2 : 0.0));
        fft.Power(input.data(), power.data());
        for (std::size_t bin = 0; bin < fft.Bins(); ++bin) {
            double re = 0, im = 0;
            for (std::size_t k = 0; k < size; ++k) {
                re += input[k] * std::cos(2 * M_PI * bin * k / size);
                im -= input[k] * std::sin(2 * M_PI * bin * k / size);
            }
            const double expected = re * re + im * im;
            EXPECT_NEAR(power[bin], expected, 1e-3 * (1 + expected)) << "size " << size << " bin " << bin;
        }
    }
}

TEST(RealFftTest, SizeIsRoundedUpToAPowerOfTwo) {
    EXPECT_EQ(RealFft(1).Size(), 4u);
    EXPECT_EQ(RealFft(1000).Size(), 1024u);
}
