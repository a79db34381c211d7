// The garage's controller: the back key, re-arming the pads at a stage start, the lamp above the
// kick, the light switch, the cat and the loudspeaker.
#include <gtest/gtest.h>

#include "engine/platform/sound_pool.h"
#include "engine/render/sprite_renderer.h"
#include "src/input/audio_center.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/ui_drum_button.h"
#include "src/input/ui_state_button.h"
#include "tests/src/stages/garage_fixture.h"

namespace {

class Level1ControllerTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
    }
    void TearDown() override {
        AudioCenter::Release();
        GarageTest::TearDown();
    }
    static int SoundsPlaying() { return AudioCenter::soundObj ? AudioCenter::soundObj->playingVoices() : 0; }
    bool MainMenuLoaded() {
        driver.Step();
        return ActiveScene() == Constants::ScenesNames::MAIN_MENU;
    }
};

TEST_F(Level1ControllerTest, TheBackKeyLeavesForTheMenuOutsideACareerStage) {
    struct Case {
        GameModes mode;
        const char* what;
    };
    const Case cases[] = {{GameModes::FreePlay, "free play"}, {GameModes::Career, "stage chooser open, not paused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenGarage(c.mode);
        Back();
        EXPECT_TRUE(MainMenuLoaded());
    }
    // A demo, and the end-of-stage popup: the menu loads and playback stops.
    OpenGarage(GameModes::Career);
    chooser()->InitDemo(1);
    driver.RunSeconds(1.0);
    Back();
    EXPECT_TRUE(MainMenuLoaded());

    OpenGarage(GameModes::Career);
    StartStage(1);
    summary()->Show(0, 0, StageObject());
    driver.RunSeconds(0.3);
    ASSERT_TRUE(player()->IsPlaying());
    Back();
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_TRUE(MainMenuLoaded());
}

TEST_F(Level1ControllerTest, TheBackKeyPausesAStageAndResumesItAfterTheCountdown) {
    OpenGarage(GameModes::Career);
    StartStage(1);
    driver.RunSeconds(2.0);
    Back();
    EXPECT_TRUE(controller()->IsGamePaused());
    EXPECT_TRUE(chooser()->IsActive());
    Back();
    EXPECT_TRUE(countdown()->IsCounting());
    EXPECT_TRUE(controller()->IsGamePaused()) << "paused through the countdown";
    driver.RunSeconds(2.6);
    EXPECT_FALSE(controller()->IsGamePaused());
    EXPECT_EQ(ActiveScene(), Level1GarageScene::NAME);
}

TEST_F(Level1ControllerTest, TheAutoPlayerBonusTakesOnePadOnlyInCareer) {
    struct Case {
        GameModes mode;
        int autoPads;
    };
    for (const Case& c : {Case{GameModes::Career, 1}, Case{GameModes::Demo, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        OpenGarage(GameModes::Career);
        controller()->ActiveAutoPlayer = true;
        controller()->SetGameMode(c.mode);
        ChooseStagePausePopup::OnGamePlay.Invoke();
        int autoPads = 0;
        for (UIDrumButton* pad : Find<DrumsGUIManager>()->DrumsList()) autoPads += pad->AutoPlayer;
        EXPECT_EQ(autoPads, c.autoPads);
        EXPECT_FALSE(Find<DrumsGUIManager>()->computer->AutoPlayer);
        controller()->ActiveAutoPlayer = false;
    }
}

TEST_F(Level1ControllerTest, TheLampHangsAboveTheKick) {
    OpenGarage(GameModes::Career);
    const glm::vec3 lamp = level()->lamp->transform.position();
    EXPECT_FLOAT_EQ(lamp.x, At("DrumsGUI/Drum_Kick")->transform.position().x);
    EXPECT_FLOAT_EQ(lamp.y, level()->helperVector.y);
    EXPECT_FLOAT_EQ(lamp.z, level()->helperVector.z);
}

TEST_F(Level1ControllerTest, TheSwitchTurnsTheLampOffAndOnWithASoundEachTime) {
    OpenGarage(GameModes::Career);
    // The chooser is open over the scene; close it to reach the props.
    chooser()->InitGame(1);
    driver.RunSeconds(0.5);
    ASSERT_TRUE(level()->lampOn->activeSelf());
    auto* switcher = At("Level1Controller/Switcher")->GetComponent<UIStateButton>();
    EXPECT_TRUE(switcher->IsActive()) << "the lever starts where the lamp is";

    Tap("Level1Controller/Switcher");
    EXPECT_FALSE(level()->lampOn->activeSelf());
    EXPECT_TRUE(level()->lampOff->activeSelf());
    EXPECT_FALSE(switcher->IsActive());
    EXPECT_EQ(SoundsPlaying(), 1);
    Tap("Level1Controller/Switcher");
    EXPECT_TRUE(level()->lampOn->activeSelf());
    EXPECT_FALSE(level()->lampOff->activeSelf());
    EXPECT_TRUE(switcher->IsActive());
    EXPECT_EQ(SoundsPlaying(), 2);
}

TEST_F(Level1ControllerTest, ATapOnTheCatWhileItPlaysIsIgnored) {
    OpenGarage(GameModes::Career);
    chooser()->InitGame(1);
    driver.RunSeconds(0.5);
    const int before = SoundsPlaying();
    Tap("Level1Controller/Cat");
    EXPECT_TRUE(level()->catAnimation->IsPlaying());
    EXPECT_EQ(SoundsPlaying(), before + 1);
    const float playedFor = level()->catAnimation->time();
    Tap("Level1Controller/Cat");
    EXPECT_EQ(SoundsPlaying(), before + 1) << "no second miaow";
    EXPECT_GT(level()->catAnimation->time(), playedFor) << "not restarted";
}

TEST_F(Level1ControllerTest, TheLoudSpeakerPlaysWithTheSongAndKeepsOnlyItsCabinetWhenItStops) {
    OpenGarage(GameModes::Career);
    StartStage(1);
    driver.RunSeconds(1.0);
    engine::GameObject* speaker = At("Level1Controller/LoudSpeaker");
    EXPECT_TRUE(level()->speakerLeftAnimation->IsPlaying());
    EXPECT_GT(At("Level1Controller/LoudSpeaker/Woofer")->GetComponent<engine::SpriteRenderer>()->color.a, 0.5f);

    chooser()->PauseGame();
    EXPECT_FALSE(level()->speakerLeftAnimation->IsPlaying());
    for (auto* sprite : speaker->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        if (sprite->gameObject() == speaker) {
            EXPECT_EQ(sprite->color, engine::Color::WHITE);
        } else {
            EXPECT_EQ(sprite->color.a, 0.0f) << sprite->gameObject()->name;
        }
    }
    chooser()->UnPauseGame();
    driver.RunSeconds(2.7);
    EXPECT_TRUE(level()->speakerLeftAnimation->IsPlaying());
    EXPECT_GT(At("Level1Controller/LoudSpeaker/Woofer")->GetComponent<engine::SpriteRenderer>()->color.a, 0.5f);
}

}  // namespace
