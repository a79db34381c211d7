// UIStageButton: locked, dim and lit stars from the save game, and a stage unlocked later.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "src/input/current_save_game.h"
#include "src/input/ui_stage_button.h"
#include "src/screens/ui_builders.h"
#include "tests/src/screens/screens_test.h"

using engine::Color;

namespace {

class UIStageButtonTest : public ScreensTest {
protected:
    // Level 1: stage 1 won without a miss, stage 2 won with one miss, stage 3 open and never won,
    // stages 4 and 5 locked.
    void SetUp() override {
        ScreensTest::SetUp();
        save = CurrentSaveGame();
        save->ResetSettings();
        save->UnlockNextStage(1);
        save->UnlockNextStage(1);
        save->GetStageObject(1, 1).LevelBonus = 250;
        save->GetStageObject(1, 2).LevelBonus = 400;
        save->GetStageObject(1, 2).MissesCount = 1;
        clicks = UIBaseButton::ButtonClicked.Subscribe([this](UIBaseButton*, const EventArgs&) { ++clicked; });
    }
    void TearDown() override {
        clicks.Reset();
        ScreensTest::TearDown();
    }
    static void ExpectStars(UIStageButton* button, Color a, Color b, Color c) {
        EXPECT_EQ(button->star1->color, a);
        EXPECT_EQ(button->star2->color, b);
        EXPECT_EQ(button->star3->color, c);
    }

    SaveGame* save = nullptr;
    engine::Subscription clicks;
    int clicked = 0;
};

TEST_F(UIStageButtonTest, StarsAreLitForTheResultDimForTheRestAndHiddenWhenLocked) {
    constexpr Color LIT = UIStageButton::LIT_STAR, DIM = UIStageButton::DIM_STAR, NONE = UIStageButton::HIDDEN_STAR;
    struct Case {
        int stage;
        bool unlocked;
        Color stars[3];
    };
    const Case cases[] = {{1, true, {LIT, LIT, LIT}},
                          {2, true, {LIT, LIT, DIM}},
                          {3, true, {DIM, DIM, DIM}},
                          {4, false, {NONE, NONE, NONE}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        UIStageButton* button = UIBuilders::StageButton(nullptr, c.stage, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(button->stageNumber(), c.stage);
        EXPECT_EQ(button->buttonClickAction, GUIModel::GuiActions::Stage);
        ExpectStars(button, c.stars[0], c.stars[1], c.stars[2]);
        EXPECT_EQ(button->ButtonOn()->activeSelf(), c.unlocked);
        EXPECT_EQ(button->ButtonOff()->activeSelf(), !c.unlocked);
        EXPECT_EQ(button->Collider()->enabled(), c.unlocked);
        clicked = 0;
        Touch({0.0f, 0.0f});
        EXPECT_EQ(clicked, c.unlocked ? 1 : 0);
        engine::World::DestroyImmediate(button->gameObject());
    }
}

TEST_F(UIStageButtonTest, RefreshOpensAStageUnlockedSinceAndLeavesALockedOneAlone) {
    UIStageButton* fourth = UIBuilders::StageButton(nullptr, 4, {-3.0f, 0.0f, 0.0f});
    UIStageButton* fifth = UIBuilders::StageButton(nullptr, 5, {3.0f, 0.0f, 0.0f});
    save->UnlockNextStage(1);
    fourth->Refresh();
    fifth->Refresh();

    EXPECT_TRUE(fourth->Collider()->enabled());
    EXPECT_TRUE(fourth->ButtonOn()->activeSelf());
    ExpectStars(fourth, UIStageButton::DIM_STAR, UIStageButton::DIM_STAR, UIStageButton::DIM_STAR);
    EXPECT_FALSE(fifth->Collider()->enabled());
    EXPECT_TRUE(fifth->ButtonOff()->activeSelf());
    ExpectStars(fifth, UIStageButton::HIDDEN_STAR, UIStageButton::HIDDEN_STAR, UIStageButton::HIDDEN_STAR);
}

}  // namespace
