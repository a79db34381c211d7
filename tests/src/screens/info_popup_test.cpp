// InfoPopup and InfoPanel: one part shown at a time, the two close buttons, and the level and
// stage label following the game controller.
#include <gtest/gtest.h>

#include <string>

#include "src/screens/ui_builders.h"
#include "src/screens/info_panel.h"
#include "src/screens/info_popup.h"
#include "src/screens/settings_panel.h"
#include "tests/src/screens/screens_test.h"

using Part = InfoPopup::VisiblePart;

namespace {

class InfoPopupTest : public ScreensTest {};

TEST_F(InfoPopupTest, SetInfoShowsOnePartAndTheInfoTextOnlyInTheInfoPart) {
    struct Case {
        Part part;
        bool info, demo, rescue;
    };
    const Case cases[] = {
        {Part::INFO, true, false, false}, {Part::DEMO, false, true, false}, {Part::RESCUE, false, false, true}};
    InfoPopup* popup = UIBuilders::MakeInfoPopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        popup->SetInfo(Part::INFO, "earlier text");
        popup->SetInfo(c.part, "Finish stage 2 to unlock this song");
        EXPECT_EQ(popup->infoPart()->gameObject()->activeSelf(), c.info);
        EXPECT_EQ(popup->demoPart()->gameObject()->activeSelf(), c.demo);
        EXPECT_EQ(popup->rescuePart()->gameObject()->activeSelf(), c.rescue);
        EXPECT_EQ(popup->infoText()->text, c.info ? "Finish stage 2 to unlock this song" : "earlier text");
    }
}

TEST_F(InfoPopupTest, ItsCloseButtonsCloseIt) {
    struct Case {
        Part part;
        const char* button;
    };
    const Case cases[] = {{Part::INFO, "InfoPart/OkButton"}, {Part::RESCUE, "RescuePart/CloseButton"}};
    InfoPopup* popup = UIBuilders::MakeInfoPopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        popup->SetInfo(c.part, "text");
        popup->Show();
        Run(0.3);
        engine::GameObject* button = popup->FullScreenPopup()->Find(std::string("Back/Canvas/") + c.button);
        ASSERT_NE(button, nullptr);
        Touch(glm::vec2(button->transform.position()));
        Run(0.3);
        EXPECT_FALSE(popup->IsActive());
        EXPECT_FALSE(popup->FullScreenPopup()->activeSelf());
    }
}

TEST_F(InfoPopupTest, TheLevelLabelShowsItsCaptionsWithTheLevelAndStage) {
    controller()->SetCurrentLvl(4);
    SettingsPanel* panel = UIBuilders::MakeSettingsPanel();
    engine::GameObject* label = panel->infoPanel.Get();
    label->SetActive(true);
    clock.Step();
    auto* info = label->GetComponent<InfoPanel>();
    EXPECT_EQ(info->stageTxt()->text, "LEVEL 4");
    EXPECT_EQ(info->partTxt()->text, "") << "no stage until one is chosen";
    EXPECT_NEAR(info->stageTxt()->transform()->localPosition.x, 0.0f, 0.01f) << "the level alone is centred";

    controller()->SetCurrentStage(3);
    EXPECT_EQ(info->partTxt()->text, "STAGE 3");
    EXPECT_LT(info->stageTxt()->bounds().max().x, info->partTxt()->bounds().min().x) << "side by side";
    controller()->SetCurrentLvl(2);
    EXPECT_EQ(info->stageTxt()->text, "LEVEL 2");

    label->SetActive(false);
    controller()->SetCurrentLvl(5);
    EXPECT_EQ(info->stageTxt()->text, "LEVEL 2") << "a hidden label does not listen";
}

}  // namespace
