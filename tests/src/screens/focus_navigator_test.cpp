// FocusNavigator on the real main menu: keys alone lead into a level, the mouse hides the ring
// until the next key, the gamepad moves and presses in menus and leaves its buttons to play.
#include <gtest/gtest.h>

#include "engine/input/layer_stack.h"
#include "src/screens/focus_navigator.h"
#include "src/screens/rate_us_popup.h"
#include "tests/src/screens/main_menu_fixture.h"

namespace {

class FocusNavigatorTest : public MenuTest {
protected:
    void OpenMenuForKeys() {
        OpenMenuAgain();
        FinishIntro();
        if (auto* rate = engine::FindObjectOfType<RateUsPopup>(); rate && rate->IsActive()) {
            rate->Hide();
            driver.RunSeconds(0.3);
        }
        driver.RunSeconds(0.3);
    }
    void Press(engine::Key key) {
        driver.KeyDown(key);
        driver.Step();
        driver.KeyUp(key);
        driver.RunSeconds(0.3);
    }
    static FocusNavigator* Navigator() { return FocusNavigator::Current(); }
    static std::string FocusedName() {
        engine::Focusable* control = Navigator() ? Navigator()->Focused() : nullptr;
        return control ? control->FocusObject()->name : "none";
    }
};

TEST_F(FocusNavigatorTest, KeysAloneLeadFromTheMenuIntoALevel) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    OpenMenuForKeys();
    ASSERT_NE(Navigator(), nullptr);
    EXPECT_FALSE(Navigator()->RingShown()) << "no ring before a key";
    Press(engine::Key::Return);
    EXPECT_TRUE(Navigator()->RingShown());
    EXPECT_EQ(Shown(), "MainMenu") << "the first key only shows the ring";
    EXPECT_EQ(FocusedName(), "CareerButton");
    Press(engine::Key::Return);
    ASSERT_EQ(Shown(), "Difficulty");
    Press(engine::Key::Return);
    ASSERT_EQ(Shown(), "Levels");
    EXPECT_EQ(FocusedName(), "LevelBtn1") << "each part starts on its first button";
    Press(engine::Key::Space);
    driver.RunSeconds(1.0);
    EXPECT_EQ(built, std::vector<std::string>{std::string(Constants::ScenesNames::OfLevel(1))});
}

TEST_F(FocusNavigatorTest, TheMouseHidesTheRingUntilTheNextKeyWhichMovesNothing) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    OpenMenuForKeys();
    Press(engine::Key::Down);
    Press(engine::Key::Down);
    const std::string focused = FocusedName();
    ASSERT_NE(focused, "CareerButton") << "Down moved the focus";
    ASSERT_TRUE(Navigator()->RingShown());
    driver.PointerDown(0, 5.0f, 700.0f);  // a click on nothing in particular
    driver.Step();
    driver.PointerUp(0, 5.0f, 700.0f);
    driver.Step(2);
    EXPECT_FALSE(Navigator()->RingShown());
    Press(engine::Key::Right);
    EXPECT_TRUE(Navigator()->RingShown());
    EXPECT_EQ(FocusedName(), focused);
}

TEST_F(FocusNavigatorTest, TheGamepadMovesAndPressesInMenusOnly) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    constexpr int A = 0, B = 1, DPAD_DOWN = 12;
    OpenMenuForKeys();
    EXPECT_TRUE(FocusNavigator::GamepadButton(DPAD_DOWN));  // shows the ring
    driver.RunSeconds(0.1);
    EXPECT_TRUE(FocusNavigator::GamepadButton(A));
    driver.RunSeconds(0.3);
    EXPECT_EQ(Shown(), "Difficulty") << "A pressed Career";
    EXPECT_TRUE(FocusNavigator::GamepadButton(B));
    driver.RunSeconds(0.3);
    EXPECT_EQ(Shown(), "MainMenu") << "B is the back key";

    // A screen whose keys belong to play leaves the gamepad's buttons to the pads.
    engine::Layer stage;
    stage.navigable = false;
    stage.Open(menu()->gameObject(), engine::LayerKind::Screen);
    EXPECT_FALSE(FocusNavigator::GamepadButton(A));
    EXPECT_FALSE(FocusNavigator::GamepadButton(DPAD_DOWN));
}

}  // namespace
