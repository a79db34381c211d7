// ScreenFader: the random icon and the fade to black on game time.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "src/screens/ui_builders.h"
#include "src/screens/screen_fader.h"
#include "tests/src/screens/screens_test.h"

using engine::Color;

namespace {

class ScreenFaderTest : public ScreensTest {
protected:
    // A fader woken the way the main menu wakes it: activated, then shown.
    ScreenFader* Activate() {
        ScreenFader* fader = UIBuilders::MakeScreenFader();
        fader->gameObject()->SetActive(true);
        return fader;
    }
};

TEST_F(ScreenFaderTest, EachOfThreeIconsIsDrawnWithTheSameChance) {
    std::map<std::string, int> drawn;
    constexpr int LOADS = 600;
    for (int load = 0; load < LOADS; ++load) {
        ScreenFader* fader = Activate();
        ASSERT_TRUE(fader->sprites[1]);
        ++drawn[fader->sprites[1]->gameObject()->name];
        engine::World::DestroyImmediate(fader->gameObject());
    }
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& [icon, count] : drawn) {
        SCOPED_TRACE(icon);
        EXPECT_GT(count, LOADS / 3 - 50);
        EXPECT_LT(count, LOADS / 3 + 50);
    }
}

TEST_F(ScreenFaderTest, FadesToBlackWithTheIconOverSpeedSecondsAndStaysThere) {
    struct Case {
        const char* name;
        float speed;
        int framesToBlack;
    };
    const Case cases[] = {{"0.2 s", 0.2f, 14}, {"no time at all", 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFader* fader = Activate();
        engine::SpriteRenderer* black = fader->sprites[0].Get();
        engine::SpriteRenderer* icon = fader->sprites[1].Get();
        EXPECT_EQ(black->color, Color::CLEAR);
        EXPECT_FALSE(icon->gameObject()->activeSelf());

        fader->Show(c.speed);
        EXPECT_TRUE(icon->gameObject()->activeSelf());
        if (c.framesToBlack > 1) {
            clock.Step(c.framesToBlack / 2);
            EXPECT_GT(black->color.a, 0.2f);
            EXPECT_LT(black->color.a, 0.8f);
            clock.Step(c.framesToBlack - c.framesToBlack / 2);
        }
        EXPECT_EQ(black->color, Color::BLACK);
        EXPECT_EQ(icon->color, Color::WHITE);
        Run(1.0);
        EXPECT_EQ(black->color, Color::BLACK);
        engine::World::DestroyImmediate(fader->gameObject());
    }
}

}  // namespace
