// UIAudioBackgroundButton: the song names split before their capitals, the lock by level, and a
// press that clicks without toggling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "src/input/current_save_game.h"
#include "src/input/ui_audio_background_button.h"
#include "src/screens/ui_builders.h"
#include "tests/src/screens/screens_test.h"

namespace {

using Parts = std::vector<std::string>;

class UIAudioBackgroundButtonTest : public ScreensTest {};

TEST_F(UIAudioBackgroundButtonTest, SplitsBeforeEveryCapitalButTheFirstCharacter) {
    struct Case {
        const char* name;
        Parts parts;
    };
    const Case cases[] = {{"ExtreemRiff", {"Extreem", "Riff"}},
                          {"Thunderrr", {"Thunderrr"}},
                          {"LaserBlazer", {"Laser", "Blazer"}},
                          {"ABc", {"A", "Bc"}},
                          {"aB", {"a", "B"}},
                          {"", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIAudioBackgroundButton::SplitBeforeCapitals(c.name), c.parts);
    }
}

TEST_F(UIAudioBackgroundButtonTest, ShowsTheSongInLowerCaseAndIsGreyWhileItsLevelIsLocked) {
    CurrentSaveGame()->ResetSettings();
    CurrentSaveGame()->UnlockNextLevel(1);
    CurrentSaveGame()->UnlockNextLevel(2);
    CurrentSaveGame()->UnlockNextLevel(3);  // levels 1 to 4 open
    struct Case {
        int level;
        const char* audioName;
        const char* shown;
        bool active;
    };
    const Case cases[] = {{1, "Neon Terror ", "neon terror ", true},
                          {4, "Extreem Riff ", "extreem riff ", true},
                          {5, "Laser Blazer ", "laser blazer ", false}};
    int clicked = 0;
    engine::Subscription clicks = UIBaseButton::ButtonClicked.Subscribe([&](UIBaseButton* sender, const EventArgs&) {
        if (sender->buttonClickAction == GUIModel::GuiActions::ChooseAudio) ++clicked;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UIAudioBackgroundButton* button = UIBuilders::AudioBackgroundButton(nullptr, c.level, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(button->levelNumber, c.level);
        EXPECT_EQ(button->GetAudioName(), c.audioName);
        EXPECT_EQ(button->text->text, c.shown);
        EXPECT_EQ(button->Active, c.active);
        EXPECT_EQ(button->text->color, c.active ? button->baseTextColor : UIAudioBackgroundButton::LOCKED_COLOR);

        clicked = 0;
        Touch({0.0f, 0.0f});
        EXPECT_EQ(clicked, 1) << "a locked song still clicks: the chooser explains how to unlock it";
        EXPECT_FALSE(button->IsActive()) << "a press does not toggle; the chooser does";
        engine::World::DestroyImmediate(button->gameObject());
    }
}

TEST_F(UIAudioBackgroundButtonTest, ALevelOutsideOneToFiveHasNoSong) {
    UIAudioBackgroundButton button;
    for (int level : {0, 6}) {
        button.levelNumber = level;
        EXPECT_EQ(button.GetAudioName(), "");
    }
}

}  // namespace
