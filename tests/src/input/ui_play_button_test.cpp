// UIPlayButton: with the settings panel open in the main menu only the right part of the button
// answers touches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "src/core/constants.h"
#include "src/input/ui_play_button.h"
#include "src/screens/ui_builders.h"
#include "src/screens/main_menu_shows_manager.h"
#include "src/screens/settings_panel.h"
#include "tests/src/screens/screens_test.h"

namespace {

class UIPlayButtonTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        clicks = UIBaseButton::ButtonClicked.Subscribe([this](UIBaseButton* sender, const EventArgs&) {
            if (sender->buttonClickAction == GUIModel::GuiActions::Play) ++played;
        });
    }
    void TearDown() override {
        clicks.Reset();
        ScreensTest::TearDown();
    }
    // Taps at each x (world units, on the button's row); how many of them played.
    int Taps(const std::vector<float>& xs) {
        played = 0;
        for (float x : xs) Touch({x, 0.0f});
        return played;
    }

    engine::Subscription clicks;
    int played = 0;
};

TEST_F(UIPlayButtonTest, WithThePanelOpenOnlyTheRightPartOfTheButtonPlays) {
    // The button spans x 1.5 to 6.5; the open panel stays left of x = -2.
    UIBuilders::PlayButton(nullptr, {4.0f, 0.0f, 0.0f});
    SettingsPanel* panel = UIBuilders::MakeSettingsPanel();
    panel->currentScene = Constants::ScenesNames::MAIN_MENU;
    panel->showsManager = engine::GameObject::Create("MainMenu")->AddComponent<MainMenuShowsManager>();
    const std::vector<float> leftPart = {2.0f, 3.2f}, rightPart = {3.8f, 6.3f};

    EXPECT_EQ(Taps(leftPart), 2);
    panel->Show();
    Run(0.3);
    EXPECT_EQ(Taps(leftPart), 0);
    EXPECT_EQ(Taps(rightPart), 2);
    panel->Hide();
    Run(0.3);
    EXPECT_EQ(Taps(leftPart), 2) << "closed, the whole button plays again";
}

}  // namespace
