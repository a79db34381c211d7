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
    const auto sprite = Sprite::Load("sprites/bar");
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isVector());
    EXPECT_EQ(sprite->size(), glm::vec2(3.0f, 0.5f));
    EXPECT_EQ(sprite->localMin(), glm::vec2(-1.5f, -0.25f));
    EXPECT_EQ(Sprite::Load("sprites/bar"), sprite);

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

}  // namespace
