/*
 * Writes small SVG and PNG files into a temporary sprites folder and checks what Sprite::Load and
 * Rasterize make of them. The tests cover world size, pixel colours, caching, broken files, the
 * limit on picture sides and documents that parse but cannot be drawn. The sprite cache, resource
 * roots and log are shared state, so the fixture resets the cache and roots around each test, and
 * tests that count messages clear the log before the load they measure.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class SpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Dropping cached sprites makes the loads below read this test's files, even where an
        // earlier test used the same path.
        Sprite::ClearCache();
        Resources::SetRoots({dataDir});
        std::filesystem::create_directories(dataDir / "sprites");
    }
    void TearDown() override {
        Sprite::ClearCache();
        Resources::SetRoots({});
        EngineTest::TearDown();
    }
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(dataDir / "sprites" / name, std::ios::binary) << content;
    }
};

TEST_F(SpriteTest, AnSvgIsSizedAtAHundredPixelsPerUnitAndDrawnAtAnyPixelSize) {
    Write("bar.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='50'>"
          "<rect width='150' height='50' fill='#00ff00'/><rect x='150' width='150' height='50' "
          "fill='#0000ff' fill-opacity='0.5'/></svg>");
    // The path has no extension, so Load finds bar.svg itself. At 100 pixels per unit, 300 by 50
    // pixels becomes 3 by 0.5 units, centred on the origin.
    const auto sprite = Sprite::Load("sprites/bar");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isVector());
    EXPECT_EQ(sprite->size(), glm::vec2(3.0f, 0.5f));
    EXPECT_EQ(sprite->localMin(), glm::vec2(-1.5f, -0.25f));
    EXPECT_EQ(Sprite::Load("sprites/bar"), sprite);

    // One size is below the native 300 pixels and one above, giving images of 30x5 and 600x100.
    // Sampling at a quarter and three quarters of the width stays well inside the green and blue
    // halves, away from the blended seam.
    for (int width : {30, 600}) {
        const Image image = sprite->Rasterize(width, width / 6);
        ASSERT_EQ(image.width, width);
        EXPECT_EQ(image.At(width / 4, image.height / 2), 0xff00ff00u);
        // Half-transparent blue comes out with straight alpha, not premultiplied.
        const uint32_t blue = image.At(width * 3 / 4, image.height / 2);
        EXPECT_NEAR(static_cast<int>(blue >> 24), 128, 1);
        EXPECT_EQ(blue & 0xffffff, 0x0000ffu);
    }
}

TEST_F(SpriteTest, APngKeepsItsPixels) {
    Image picture(4, 2, 0xffff0000u);
    // Index 7 is the last pixel of the 4x2 image. Half-transparent blue there makes the comparison
    // below cover alpha as well as opaque colour.
    picture.pixels[7] = 0x800000ffu;
    ASSERT_TRUE(picture.WritePng(dataDir / "sprites" / "icon.png"));
    const auto sprite = Sprite::Load("sprites/icon");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->isVector());
    EXPECT_EQ(sprite->size(), glm::vec2(0.04f, 0.02f));
    const Image back = sprite->Rasterize(400, 200);  // a bitmap keeps its own size
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.pixels, picture.pixels);
}

TEST_F(SpriteTest, MissingOrBrokenFilesGiveNoSpriteAndAreReportedOnce) {
    Write("broken.svg", "<svg this is not xml");
    Write("broken.png", "\x89PNG but not really");
    // The second Load of a path must return null again without a new message, so a failure has to
    // be remembered just as a success is. Informational entries are left out of the count.
    for (const char* path : {"sprites/missing", "sprites/broken", "sprites/broken.png"}) {
        SCOPED_TRACE(path);
        Log::Clear();
        EXPECT_EQ(Sprite::Load(path), nullptr);
        EXPECT_EQ(Sprite::Load(path), nullptr);
        int reports = 0;
        for (const LogEntry& e : Log::Entries()) reports += e.level != LogLevel::Info;
        EXPECT_EQ(reports, 1);
    }
}

// The first chunk of a PNG claiming `width` x `height` RGBA pixels, and nothing after it.
std::string PngHeaderOnly(uint32_t width, uint32_t height, size_t padTo) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    };
    // PNG stores numbers with the high byte first. The header chunk holds 13 bytes of data: two
    // 4-byte sides and the five bytes appended last.
    be32(13);
    bytes += "IHDR";
    be32(width);
    be32(height);
    // These bytes mean 8 bits per channel, RGBA, and the standard compression, filter and no
    // interlacing. The explicit length keeps the zero bytes, which would otherwise end the string.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    // Zero padding sets the file size the loader sees. Taking the maximum means a small padTo
    // cannot cut the header.
    bytes.resize(std::max(bytes.size(), padTo), '\0');
    return bytes;
}

TEST_F(SpriteTest, PicturesBeyondTheSizeLimitAreRefusedBeforeAnythingIsDecoded) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' ";
    // 8193 is one past the limit, while 3e9 does not even fit a 32-bit int. The box file gives its
    // size through the viewBox alone. The bomb has both sides exactly at the limit, so it must be
    // refused by comparing its file size with the 8192 x 8192 x 4 bytes it claims.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"huge.svg", svg + "width='3e9' height='10'/>"},
        {"wide.svg", svg + "width='8193' height='10'/>"},
        {"box.svg", svg + "viewBox='0 0 1e12 1e12'/>"},
        {"wide.png", PngHeaderOnly(8193, 1, 240)},
        {"bomb.png", PngHeaderOnly(8192, 8192, 240)},  // 240 bytes cannot inflate to 256 MB
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        Write(name, content);
        Log::Clear();
        EXPECT_EQ(Sprite::Load("sprites/" + name), nullptr);
        EXPECT_EQ(Log::Entries().size(), 1u);
    }
    // Chunks that do not add up: an empty first image-data chunk, a last chunk cut short whose
    // length claims half a gigabyte, no image data at all.
    ASSERT_TRUE(Image(2, 2, 0xff0000ffu).WritePng(dataDir / "sprites" / "good.png"));
    std::ifstream in(dataDir / "sprites" / "good.png", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    const std::string header = good.substr(0, 33);  // signature and the header chunk
    // The 33 header bytes are 8 of signature plus 4 length, 4 type, 13 data and 4 checksum. The
    // cut chunk replaces the 12-byte end chunk, and its length 0x1f766000 is about 528 million.
    // Its eighth byte is the literal's own terminating zero.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty-data.png", header + std::string("\0\0\0\0IDAT\0\0\0\0", 12) + good.substr(33)},
        {"cut-chunk.png", good.substr(0, good.size() - 12) + std::string("\x1f\x76\x60\0IDA", 8)},
        {"no-data.png", header + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)},
    };
    for (const auto& [name, content] : damaged) {
        SCOPED_TRACE(name);
        Write(name, content);
        Log::Clear();
        EXPECT_EQ(Sprite::Load("sprites/" + name), nullptr);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "chunks are damaged"), 1);
    }
    // The undamaged source still loads, which shows the refusals above come from the edits.
    EXPECT_NE(Sprite::Load("sprites/good.png"), nullptr);

    // At the limit itself a picture is fine.
    ASSERT_TRUE(Image(Image::MAX_SIDE, 1, 0xff00ff00u).WritePng(dataDir / "sprites" / "limit.png"));
    Write("limit.svg", svg + "width='8192' height='1'/>");
    EXPECT_NE(Sprite::Load("sprites/limit.png"), nullptr);
    const auto edge = Sprite::Load("sprites/limit.svg");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->nativePixels(), glm::ivec2(Image::MAX_SIDE, 1));
    // The width is far above the limit and the height is negative, yet a usable image must come
    // back.
    EXPECT_EQ(edge->Rasterize(1 << 30, -5).width, Image::MAX_SIDE) << "asked sizes are clamped too";
}

TEST_F(SpriteTest, ADocumentThatCannotBeDrawnIsNotTriedAgain) {
    // Each level uses the one below ten times: 10^7 rectangles for librsvg to refuse.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "width='100' height='100'><defs><rect id='l0' width='1' height='1'/>";
    // Group l1 holds 10 rectangles, l2 holds 100, and so on up to l7, while the text itself stays
    // tiny.
    for (int level = 1; level <= 7; ++level) {
        svg += "<g id='l" + std::to_string(level) + "'>";
        for (int i = 0; i < 10; ++i) svg += "<use xlink:href='#l" + std::to_string(level - 1) + "'/>";
        svg += "</g>";
    }
    svg += "</defs><use xlink:href='#l7'/></svg>";
    Write("nested.svg", svg);
    const auto sprite = Sprite::Load("sprites/nested");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->Rasterize(100, 100).empty());
    // The size changes from frame to frame, so the failure must be remembered for the sprite as a
    // whole and not for one requested size.
    for (int frame = 0; frame < 100; ++frame) EXPECT_TRUE(sprite->Rasterize(100 + frame, 100).empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "could not be drawn"), 1);
}

}  // namespace
