// WindowPlacement: reading --window, keeping the placement under its own preferences key, and
// refusing what cannot be a window.
#include "engine/render/window_placement.h"

#include "engine/core/options.h"
#include "tests/support/engine_test.h"

using engine::WindowPlacement;

class WindowPlacementTest : public EngineTest {};

TEST_F(WindowPlacementTest, ParsesWidthByHeightAndRefusesTheRest) {
    struct Case {
        const char* text;
        int width;  // 0: refused
        int height;
    };
    const Case cases[] = {
        {"1024x768", 1024, 768},
        {"720x1280", 720, 1280},
        {"2560x1080", 2560, 1080},
        {"240x240", 240, 240},
        {"239x600", 0, 0},
        {"800x99999", 0, 0},
        {"800", 0, 0},
        {"x600", 0, 0},
        {"800x", 0, 0},
        {"800x600x2", 0, 0},
        {"-800x600", 0, 0},
        {"800 x 600", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto placement = WindowPlacement::ParseSize(c.text, error);
        if (c.width == 0) {
            EXPECT_FALSE(placement) << c.text;
            EXPECT_NE(error.find("--window"), std::string::npos) << c.text;
            continue;
        }
        ASSERT_TRUE(placement) << c.text << ": " << error;
        EXPECT_EQ(placement->width, c.width);
        EXPECT_EQ(placement->height, c.height);
    }
}

TEST_F(WindowPlacementTest, IsStoredUnderItsOwnKeyAndReadBack) {
    WindowPlacement placement;
    placement.width = 1920;
    placement.height = 1080;
    placement.x = -1900;  // a screen left of the main one
    placement.y = 40;
    placement.fullscreen = true;
    placement.Store();
    engine::Preferences::DeleteAll();
    engine::Preferences::Load(dataDir);
    EXPECT_TRUE(engine::Preferences::HasKey("Window"));
    EXPECT_EQ(WindowPlacement::Load(), placement);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, ""), 0);
}

TEST_F(WindowPlacementTest, AnUnusableStoredPlacementGivesTheDefaultWithAWarning) {
    const char* texts[] = {
        "not xml",
        "<Other/>",
        "<Window><Width>0</Width><Height>720</Height></Window>",
        "<Window><Width>1280</Width></Window>",
        "<Window><Width>99999999999</Width><Height>720</Height></Window>",
    };
    for (const char* text : texts) {
        engine::Log::Clear();
        engine::Preferences::SetString(WindowPlacement::KEY, text);
        EXPECT_EQ(WindowPlacement::Load(), WindowPlacement()) << text;
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "'Window'"), 1) << text;
    }
    // A corner out of any sensible range is dropped, the size kept.
    const auto far =
        WindowPlacement::FromXml("<Window><Width>800</Width><Height>600</Height><X>99999</X><Y>0</Y></Window>");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->width, 800);
    EXPECT_FALSE(far->x);
}

TEST_F(WindowPlacementTest, TheCommandLineWinsOverTheStoredPlacement) {
    WindowPlacement stored;
    stored.width = 1600;
    stored.height = 900;
    stored.x = 10;
    stored.y = 20;
    stored.Store();
    engine::Options options;
    options.DefineEngineOptions();
    std::string error;
    ASSERT_TRUE(options.Parse(std::vector<std::string>{"--window", "1024x768", "--fullscreen"}, error));
    WindowPlacement placement;
    ASSERT_TRUE(WindowPlacement::FromOptions(options, placement, error)) << error;
    EXPECT_EQ(placement.width, 1024);
    EXPECT_EQ(placement.height, 768);
    EXPECT_EQ(placement.x, 10) << "the place is still the stored one";
    EXPECT_TRUE(placement.fullscreen);

    engine::Options bad;
    bad.DefineEngineOptions();
    // The command line refuses a size that is not WxH before a run starts; the placement's own
    // reader refuses it too, for sizes that come from elsewhere.
    EXPECT_FALSE(bad.Parse(std::vector<std::string>{"--window=big"}, error));
    EXPECT_NE(error.find("--window big"), std::string::npos) << error;
    EXPECT_FALSE(WindowPlacement::ParseSize("big", error));
    EXPECT_NE(error.find("WIDTHxHEIGHT"), std::string::npos);
}
