// IconScaler: any picture becomes the square asked for; flat colours stay exact and a blend
// between two colours lies between them, in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "src/moreapps/icon_scaler.h"
#include "src/moreapps/orvane_api.h"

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

// The bytes of a flat PNG of that size.
std::vector<uint8_t> Png(int side) {
    const auto file = std::filesystem::temp_directory_path() / ("drumfall-icon-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(engine::Image(side, side, 0xff336699u).WritePng(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    return bytes;
}

// A small file that announces 8192 x 8192 pixels, with image data enough for the deflate ratio.
std::vector<uint8_t> AnnouncesHuge() {
    std::vector<uint8_t> bytes = Png(2);
    const size_t idat = 33;  // after the signature and the IHDR chunk
    for (int k = 0; k < 2; ++k) {
        bytes[16 + k * 4 + 2] = 0x20;  // width, then height: 0x00002000
        bytes[16 + k * 4 + 3] = 0x00;
    }
    std::vector<uint8_t> data(270000, 0);
    const uint32_t length = static_cast<uint32_t>(data.size());
    std::vector<uint8_t> chunk = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length),
                                  'I', 'D', 'A', 'T'};
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.insert(chunk.end(), {0, 0, 0, 0});
    bytes.insert(bytes.begin() + idat, chunk.begin(), chunk.end());
    return bytes;
}

// An icon is decoded only when its announced size is within four times the side drawn: the
// pixels of a larger one are never allocated.
TEST(IconDecodeTest, IconsLargerThanWhatIsDrawnAreRefusedBeforeDecoding) {
    const struct {
        std::vector<uint8_t> bytes;
        int textureSize;
        bool decoded;
    } cases[] = {
        {Png(512), 300, true},
        {Png(1200), 300, true},
        {Png(1201), 300, false},
        {Png(1201), 1024, true},
        {AnnouncesHuge(), 300, false},
        {AnnouncesHuge(), 1024, false},
    };
    for (const auto& c : cases) {
        engine::Log::Clear();
        const auto icon = OrvaneApi::DecodeIcon(c.bytes, "icon of com.a", c.textureSize);
        EXPECT_EQ(icon.has_value(), c.decoded) << c.bytes.size() << " bytes at " << c.textureSize;
        if (icon) {
            EXPECT_EQ(icon->width, c.textureSize);
        } else {
            EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "a side an image may have"), 1);
        }
    }
}

}  // namespace
