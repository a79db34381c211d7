// UILevelButton: its number and label from its name, and a locked level grey and untouchable.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "src/core/game_controller.h"
#include "src/input/current_save_game.h"
#include "src/input/ui_level_button.h"
#include "src/screens/ui_builders.h"
#include "tests/src/screens/screens_test.h"

using engine::Color;

namespace {

class UILevelButtonTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        CurrentSaveGame()->ResetSettings();
        CurrentSaveGame()->UnlockNextLevel(1);  // levels 1 and 2 open
        clicks = UIBaseButton::ButtonClicked.Subscribe([this](UIBaseButton* sender, const EventArgs&) {
            if (auto* level = dynamic_cast<UILevelButton*>(sender)) clickedLevel = level->levelNumber;
        });
    }
    void TearDown() override {
        clicks.Reset();
        ScreensTest::TearDown();
    }

    engine::Subscription clicks;
    int clickedLevel = 0;
};

TEST_F(UILevelButtonTest, AnOpenLevelIsLitAndTouchableALockedOneGreyAndUntouchable) {
    struct Case {
        int level;
        const char* label;
        bool open;
    };
    const Case cases[] = {{1, "1. garage", true}, {2, "2. party", true}, {3, "3. club", false}, {5, "5. Ibiza", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UILevelButton* button = UIBuilders::LevelButton(nullptr, c.level, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(button->levelNumber, c.level);
        EXPECT_EQ(button->buttonClickAction, GUIModel::GuiActions::Level);
        EXPECT_EQ(button->levelText->text, c.label);
        EXPECT_EQ(button->Collider()->enabled(), c.open);
        const Color sprites = c.open ? Color::WHITE : UILevelButton::LOCKED_COLOR;
        for (auto* sprite : button->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            EXPECT_EQ(sprite->color, sprites);
        }
        EXPECT_EQ(button->levelText->color, c.open ? button->baseTextColor : UILevelButton::LOCKED_COLOR);
        clickedLevel = 0;
        Touch({0.0f, 0.0f});
        EXPECT_EQ(clickedLevel, c.open ? c.level : 0);
        engine::World::DestroyImmediate(button->gameObject());
    }
}

TEST_F(UILevelButtonTest, ALevelUnlockedLaterOpensWhenTheMenuIsBuiltAgain) {
    UILevelButton* before = UIBuilders::LevelButton(nullptr, 3, {0.0f, 0.0f, 0.0f});
    CurrentSaveGame()->UnlockNextLevel(2);
    EXPECT_FALSE(before->Collider()->enabled()) << "a built button keeps its look";
    engine::World::DestroyImmediate(before->gameObject());
    UILevelButton* after = UIBuilders::LevelButton(nullptr, 3, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(after->Collider()->enabled());
}

TEST_F(UILevelButtonTest, ANameWithoutItsDigitGivesALockedButton) {
    engine::World::BeginBatch();
    engine::GameObject* object =
        UIBuilders::ButtonObject("LevelBtn", nullptr, {0.0f, 0.0f, 0.0f}, nullptr, {2.0f, 1.0f});
    auto* button = object->AddComponent<UILevelButton>();
    engine::World::EndBatch();
    EXPECT_EQ(button->levelNumber, 0);
    EXPECT_FALSE(button->Collider()->enabled());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "has no digit at position 8"), 1);
}

}  // namespace

TEST_F(UILevelButtonTest, TheLockFollowsTheChosenDifficulty) {
    GameController* controller = GameController::Instance();
    controller->SetLevelDifficulty(LevelsDifficulty::NORMAL);
    UILevelButton* button = UIBuilders::LevelButton(nullptr, 2, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(button->Collider()->enabled()) << "level 2 is open at NORMAL";
    controller->SetLevelDifficulty(LevelsDifficulty::HARD);
    EXPECT_FALSE(button->Collider()->enabled()) << "HARD keeps its own progress: only level 1 is open";
    clickedLevel = 0;
    Touch({0.0f, 0.0f});
    EXPECT_EQ(clickedLevel, 0);
    controller->SetLevelDifficulty(LevelsDifficulty::NORMAL);
    EXPECT_TRUE(button->Collider()->enabled());
    EXPECT_EQ(button->levelText->color, button->baseTextColor);
}
