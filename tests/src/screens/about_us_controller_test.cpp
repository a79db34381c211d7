// The about page: the back key closes an open settings panel first, then returns to the menu;
// the page's own back button returns too.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "src/screens/about_us_controller.h"
#include "tests/src/screens/main_menu_fixture.h"

namespace {

using AboutUsTest = MenuTest;

TEST_F(AboutUsTest, BuildsTheBoardFromItsArt) {
    Open(AboutUsScene::NAME);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, ""), 0);
    auto* about = engine::FindObjectOfType<AboutUsController>();
    ASSERT_NE(about, nullptr);
    ASSERT_EQ(about->rTransformsKept().size(), 1u);
    EXPECT_EQ(about->rTransformsKept()[0]->gameObject()->name, "AboutUsPanel");
    EXPECT_NE(about->settingsPanel, nullptr);
}

TEST_F(AboutUsTest, TheBackKeyClosesTheSettingsPanelBeforeLeavingThePage) {
    Open(AboutUsScene::NAME);
    SettingsPanel* panel = engine::FindObjectOfType<AboutUsController>()->settingsPanel.Get();
    panel->Show();
    driver.RunSeconds(0.3);
    Back();
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(ActiveScene(), AboutUsScene::NAME);
    Back();
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
}

TEST_F(AboutUsTest, ThePagesBackButtonReturnsToTheMenu) {
    Open(AboutUsScene::NAME);
    Tap("AboutUs/Canvas/AboutUsPanel/BackButton");
    driver.Step();
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
}

}  // namespace
