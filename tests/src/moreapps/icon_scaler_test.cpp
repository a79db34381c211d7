// IconScaler: any picture becomes the square asked for; flat colours stay exact and a blend
// between two colours lies between them, in order.
#include <gtest/gtest.h>

#include "src/moreapps/icon_scaler.h"

namespace {

TEST(IconScalerTest, ResizesToTheAskedSquareKeepingFlatColours) {
    // The sizes cover enlarging a square, a portrait shape, a single pixel that has no neighbour
    // to blend with, and 700 x 300, which shrinks in width only.
    for (auto [w, h] : {std::pair{256, 256}, std::pair{64, 128}, std::pair{1, 1}, std::pair{700, 300}}) {
        engine::Image image(w, h, 0x8020c0ffu);
        IconScaler::ResizeBilinear(image, 300, 300);
        ASSERT_EQ(image.width, 300);
        ASSERT_EQ(image.height, 300);
        // The colour is half transparent, so alpha has to come through exactly as well as the
        // three colour channels.
        EXPECT_EQ(image.At(0, 0), 0x8020c0ffu);
        EXPECT_EQ(image.At(299, 299), 0x8020c0ffu);
        EXPECT_EQ(image.pixels.size(), 300u * 300u);
    }
}

TEST(IconScalerTest, ABlendLiesBetweenItsNeighboursInOrder) {
    engine::Image image(2, 1);
    image.pixels = {0xff000000u, 0xffffffffu};
    IconScaler::ResizeBilinear(image, 6, 1);
    // Starts below the range, so a first red of 0 passes. Equal neighbours are allowed; only a
    // step back fails.
    int last = -1;
    for (int x = 0; x < 6; ++x) {
        const int red = static_cast<int>((image.At(x, 0) >> 16) & 0xff);
        EXPECT_GE(red, last) << x;
        last = red;
        EXPECT_EQ(image.At(x, 0) >> 24, 0xffu);
    }
    EXPECT_EQ(image.At(0, 0), 0xff000000u);
    EXPECT_EQ(image.At(5, 0), 0xffffffffu);
}

TEST(IconScalerTest, AnEmptyImageOrSizeChangesNothing) {
    engine::Image empty;
    IconScaler::ResizeBilinear(empty, 300, 300);
    EXPECT_TRUE(empty.empty());
    // A zero width with a valid height must leave the picture as it was, not half resized.
    engine::Image image(4, 4, 1u);
    IconScaler::ResizeBilinear(image, 0, 300);
    EXPECT_EQ(image.width, 4);
}

}  // namespace
