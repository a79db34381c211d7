// The main menu: the untouchable intro, the parts and the back key, level loading, quick play,
// the menu music and its fades, the store links, and the rate and quit popups.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/box_collider_2d.h"
#include "src/audio/audio_manager.h"
#include "src/input/current_save_game.h"
#include "src/input/ui_level_button.h"
#include "src/persistence/serialization_extensions.h"
#include "src/persistence/settings.h"
#include "src/screens/exit_popup.h"
#include "src/screens/rate_us_popup.h"
#include "src/screens/screen_fader.h"
#include "tests/src/screens/main_menu_fixture.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Runs the real main menu scene frame by frame and plays it as a user would, with taps on scene
// paths and the Escape key. Most tests open the menu, wait for the intro to finish because the
// touch areas are disabled until then, and then check the part on show, the active scene, the
// popups or the volume of the menu music. Level loads go to small recording scenes, so a test can
// tell which level was built and how often. Popups animate, so a test that opens or closes one
// calls Settle before it looks at the result.
class MainMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // About one intro in five would end with the rate popup over the menu, catching the taps;
        // the tests of the popup open it themselves.
        settings().SetValue(SettingsValuesNames::RateUs, false);
    }
    Settings& settings() { return *Settings::Instance(); }
    engine::AudioSource* music() { return menu()->audioSource.Get(); }
    std::vector<engine::BoxCollider2D*> VisibleAreas() {
        return menu()->gameObject()->GetComponentsInChildren<engine::BoxCollider2D>();
    }
    // Lets a popup's open or close animation (0.15 s) finish.
    void Settle() { driver.RunSeconds(0.25); }
};

TEST_F(MainMenuTest, BuildsItsPartsAndButtonsFromItsArt) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    Open(MainMenuScene::NAME);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0) << "every sprite and sound of the menu is found";
    EXPECT_EQ(Shown(), "MainMenu");
    ASSERT_NE(menu()->screenFader, nullptr);
    EXPECT_FALSE(menu()->screenFader->gameObject()->activeSelf()) << "the fader waits for a level";
    for (int level = 1; level <= 5; ++level) {
        // "LevelBtn" takes positions 0 to 7 of the name, so the digit added here lands at position
        // 8, where the button reads its level.
        auto* button = Part("Levels")->Find("LevelBtn" + std::to_string(level))->GetComponent<UILevelButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->levelNumber, level) << "the digit at position 8 of the name is the level";
        // Compares just the number, the dot and the space, such as "2. "; the level's name after
        // them is left open.
        EXPECT_EQ(button->levelText->text.substr(0, 3), std::to_string(level) + ". ");
    }
}

TEST_F(MainMenuTest, NothingIsTouchableUntilTheIntroAndAFurtherMomentHavePassed) {
    Open(MainMenuScene::NAME);
    // Without this check an empty list would let the loops over the areas below pass without
    // testing anything.
    ASSERT_FALSE(VisibleAreas().empty());
    TapMenu("MainMenu/CareerButton");
    EXPECT_EQ(Shown(), "MainMenu") << "a tap during the intro does nothing";

    // Time::time is compared with the intro's length directly, which works because the menu is the
    // first scene this test opens. The loop stops about 0.03 s before the areas are due to switch
    // on, and the 0.06 s run below carries the clock past that moment, so the two loops bracket
    // it.
    driver.RunUntil([&] { return engine::Time::time >= IntroSeconds() - 0.03; }, 600);
    for (auto* area : VisibleAreas()) EXPECT_FALSE(area->enabled()) << area->gameObject()->name;
    driver.RunSeconds(0.06);
    for (auto* area : VisibleAreas()) EXPECT_TRUE(area->enabled()) << area->gameObject()->name;

    TapMenu("MainMenu/CareerButton");
    EXPECT_EQ(Shown(), "Difficulty");
}

// Each case walks into the menu by its taps and then presses back once per expected entry. An
// entry is either a change of part, written "from>to", or the state of the quit popup after the
// press.
TEST_F(MainMenuTest, TheBackKeyWalksBackThroughThePartsAndThenTogglesTheQuitPopup) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // "back" is the back key
        std::vector<std::string> afterEachBack;
    };
    // Career passes through the difficulty part and free play skips it, so back from the levels
    // part has two possible targets. The third case leaves free play and then takes career, which
    // shows that the target follows the current mode and not the one chosen first.
    const Case cases[] = {
        {"career",
         {"MainMenu/CareerButton", "Difficulty/NormalButton"},
         {"Levels>Difficulty", "Difficulty>MainMenu", "quit open", "quit closed", "quit open"}},
        {"free play", {"MainMenu/FreePlayButton"}, {"Levels>MainMenu", "quit open", "quit closed"}},
        {"career after free play was left",
         {"MainMenu/FreePlayButton", "back", "MainMenu/CareerButton", "Difficulty/HardButton"},
         {"Levels>Difficulty", "Difficulty>MainMenu", "quit open"}},
        {"the back buttons",
         {"MainMenu/CareerButton", "Difficulty/NormalButton", "Levels/BackButton", "Difficulty/BackButton"},
         {"quit open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(MainMenuScene::NAME);
        FinishIntro();
        for (const std::string& tap : c.taps) {
            if (tap == "back") {
                Back();
            } else {
                TapMenu(tap);
            }
        }
        // Fetched anew in each case, since opening the scene again builds a new menu with its own
        // popup.
        ExitPopup* quit = menu()->exitPopup.Get();
        for (const std::string& expected : c.afterEachBack) {
            const std::string before = Shown();
            Back();
            // A closing popup still counts as active until its animation ends, so reading it at
            // once would report "quit open" after the press that closes it.
            Settle();
            // rfind with position 0 is a test for the prefix "quit". It picks what is observed:
            // the popup's state for the quit entries, and the parts shown before and after the
            // press for the others.
            const std::string step = expected.rfind("quit", 0) == 0
                                         ? std::string(quit->IsActive() ? "quit open" : "quit closed")
                                         : before + ">" + Shown();
            EXPECT_EQ(step, expected);
        }
    }
}

TEST_F(MainMenuTest, BackClosesAnOpenRatePopupBeforeItOffersToQuit) {
    Open(MainMenuScene::NAME);
    FinishIntro();
    RateUsPopup* rate = menu()->rateUsPopup.Get();
    ExitPopup* quit = menu()->exitPopup.Get();
    rate->Show();
    Settle();
    // One press closes one thing: this one is used up by the rate popup, and the quit popup needs
    // a second press.
    Back();
    Settle();
    EXPECT_FALSE(rate->IsActive());
    EXPECT_FALSE(quit->IsActive());
    Back();
    Settle();
    EXPECT_TRUE(quit->IsActive());
}

TEST_F(MainMenuTest, TheQuitPopupsAnswersCloseItOrEndTheProgram) {
    Open(MainMenuScene::NAME);
    FinishIntro();
    ExitPopup* quit = menu()->exitPopup.Get();
    Back();
    Settle();
    Tap("ExitPopup/FullScreenPopup/Back/Canvas/NoButton");
    Settle();
    EXPECT_FALSE(quit->IsActive());
    EXPECT_FALSE(engine::FrameLoop::QuitRequested());

    Back();
    Settle();
    Tap("ExitPopup/FullScreenPopup/Back/Canvas/YesButton");
    // Needs no Settle, because the request to quit is made within the two frames of the tap.
    EXPECT_TRUE(engine::FrameLoop::QuitRequested());
}

TEST_F(MainMenuTest, TwoLevelRequestsInQuickSuccessionLoadOnlyTheFirst) {
    SaveGame* save = CurrentSaveGame();
    ASSERT_NE(save, nullptr);
    // Unlocks level 2, so that the second request below is turned down because a load is under way
    // and not because the level is locked.
    save->UnlockNextLevel(1);
    Open(MainMenuScene::NAME);
    FinishIntro();
    TapMenu("MainMenu/CareerButton");
    TapMenu("Difficulty/NormalButton");
    TapMenu("Levels/LevelBtn1");
    EXPECT_TRUE(menu()->isStartLoadNextLevel);
    EXPECT_TRUE(menu()->screenFader->gameObject()->activeSelf());
    TapMenu("Levels/LevelBtn2");  // under the fader by now
    // Calls the menu directly and so gets past the fader, which means the guard in PlayLevel
    // itself is tested as well as the blocked touch.
    menu()->PlayLevel(2);         // as a second button would, had its tap come through
    Tap("MainMenu/Play");
    EXPECT_EQ(controller()->CurrentLvl(), 1);

    driver.RunSeconds(MainMenuController::LEVEL_LOAD_DELAY + 0.1);
    EXPECT_EQ(ActiveScene(), "Level1Garage");
    EXPECT_EQ(built, std::vector<std::string>{"Level1Garage"});
}

TEST_F(MainMenuTest, ALockedLevelStaysUntouchableWhenTheIntroSwitchesTheMenuOn) {
    Open(MainMenuScene::NAME);
    FinishIntro();
    TapMenu("MainMenu/CareerButton");
    TapMenu("Difficulty/NormalButton");
    // The end of the intro enables the menu's touch areas in one go; the area of a locked level
    // has to be left out of that, or the tap below would start it.
    EXPECT_FALSE(Part("Levels")->Find("LevelBtn2")->GetComponent<engine::BoxCollider2D>()->enabled());
    TapMenu("Levels/LevelBtn2");
    EXPECT_FALSE(menu()->isStartLoadNextLevel);
}

TEST_F(MainMenuTest, ALevelWithoutASceneLogsOneErrorAndLeavesTheMenuAsItWas) {
    Open(MainMenuScene::NAME);
    FinishIntro();
    // Level 3 has no scene in these tests; 0 and 6 are no levels at all.
    for (int level : {3, 0, 6}) {
        SCOPED_TRACE(level);
        // Starts the count afresh, so the single error expected below belongs to this level alone.
        Log::Clear();
        menu()->PlayLevel(level);
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
        EXPECT_FALSE(menu()->isStartLoadNextLevel);
        EXPECT_FALSE(menu()->screenFader->gameObject()->activeSelf());
    }
    // Leaves time for a load that was scheduled despite the error to come through, before the
    // scene and the level are checked.
    driver.RunSeconds(1.0);
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
    EXPECT_EQ(controller()->CurrentLvl(), 1);

    TapMenu("MainMenu/CareerButton");
    EXPECT_EQ(Shown(), "Difficulty") << "the menu still answers";
    // Shows that the refused requests left no loading state behind that would block a good one.
    // The digit in a scene name is not the level number: level 2 loads Level3Party.
    menu()->PlayLevel(2);
    driver.RunSeconds(MainMenuController::LEVEL_LOAD_DELAY + 0.1);
    EXPECT_EQ(ActiveScene(), "Level3Party");
}

TEST_F(MainMenuTest, QuickPlayStartsTheLastUnlockedLevelInTheModeChosenDuringThisVisit) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;
        GameModes mode;
        LevelsDifficulty difficulty;
    };
    const Case cases[] = {
        {"nothing chosen", {}, GameModes::Career, LevelsDifficulty::NORMAL},
        {"free play chosen and left",
         {"MainMenu/FreePlayButton", "back"},
         GameModes::FreePlay,
         LevelsDifficulty::NORMAL},
        {"career at hard, from the levels part",
         {"MainMenu/CareerButton", "Difficulty/HardButton"},
         GameModes::Career,
         LevelsDifficulty::HARD},
    };
    // With a save game, level 2 is unlocked at both difficulties; without one, level 1 is all there is.
    std::string expected = "Level1Garage";
    if (SaveGame* save = CurrentSaveGame()) {
        for (LevelsDifficulty difficulty : {LevelsDifficulty::NORMAL, LevelsDifficulty::HARD}) {
            // The unlock applies to the difficulty set on the controller, so the difficulty is
            // switched before each call.
            controller()->SetLevelDifficulty(difficulty);
            save->UnlockNextLevel(1);
        }
        expected = "Level3Party";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode of an earlier visit does not carry over: every visit starts in career.
        controller()->SetGameMode(GameModes::FreePlay);
        // Undoes the HARD left by the unlocking loop or an earlier case; unlike the mode, the
        // difficulty is not reset by opening the menu.
        controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
        Open(MainMenuScene::NAME);
        EXPECT_EQ(controller()->GameMode(), GameModes::Career);
        FinishIntro();
        for (const std::string& tap : c.taps) {
            if (tap == "back") {
                Back();
            } else {
                TapMenu(tap);
            }
        }
        // Quick play is tapped from wherever the taps ended, in the last case with the levels part
        // on show, so the button has to work outside the first part too.
        Tap("MainMenu/Play");
        driver.RunSeconds(MainMenuController::LEVEL_LOAD_DELAY + 0.1);
        EXPECT_EQ(ActiveScene(), expected);
        EXPECT_EQ(controller()->GameMode(), c.mode);
        EXPECT_EQ(controller()->LevelDifficulty(), c.difficulty);
    }
}

TEST_F(MainMenuTest, SceneButtonsLoadTheirScenesAndAMissingOneLeavesTheMenu) {
    Open(MainMenuScene::NAME);
    FinishIntro();
    // MenuTest registers no scores scene, so the load fails with an error that names the scene,
    // and the menu stays active.
    TapMenu("MainMenu/ScoresButton");  // the scores scene is not part of these tests
    driver.Step();
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
    EXPECT_EQ(Log::Count(LogLevel::Error, "ScoresScene"), 1);

    TapMenu("MainMenu/AboutUsButton");
    driver.Step();
    EXPECT_EQ(ActiveScene(), AboutUsScene::NAME);
}

TEST_F(MainMenuTest, TheStoreButtonsOpenTheirLinksThroughTheLinkService) {
    Open(MainMenuScene::NAME);
    FinishIntro();
    TapMenu("MainMenu/RateUsButton");
    TapMenu("MainMenu/ExternalAdButton");
    EXPECT_EQ(opened,
              (std::vector<std::string>{LinksConfig::Get("RATE_US_LINK"), LinksConfig::Get("EXTERNAL_AD_LINK")}));
    // If the link were missing from the configuration, both sides of the comparison above would be
    // empty and still match.
    EXPECT_FALSE(opened.front().empty());
    EXPECT_EQ(Log::Count(LogLevel::Info, "ExternalAd"), 1);
}

// --- music ----------------------------------------------------------------------------------------

TEST_F(MainMenuTest, TheMenuMusicWaitsForTheSplashJingleOnTheFirstVisitOnly) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    Open(MainMenuScene::NAME);
    EXPECT_FALSE(music()->isPlaying()) << "the splash jingle still rings";
    EXPECT_TRUE(music()->loop);
    // Clears the first-visit flag before loading the menu, which is what lets the music start at
    // once this time.
    OpenMenuAgain();
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_FLOAT_EQ(music()->volume, 1.0f);
}

TEST_F(MainMenuTest, TheMenuMusicSettingStartsAndStopsItWithOneSecondFades) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    settings().SetValue(SettingsValuesNames::MenuMusic, false);
    OpenMenuAgain();
    EXPECT_FALSE(music()->isPlaying());
    engine::AudioSource* jingle = AudioManager::Instance()->GetAudioSource(AudioSourceNames::Music);
    jingle->clip = engine::AudioClip::Load(SplashScene::JINGLE_CLIP);
    jingle->Play();  // as if the splash were still sounding
    driver.Step();
    ASSERT_TRUE(jingle->isPlaying());

    // Both effects are checked with no frame in between: changing the setting has to stop the
    // jingle and start the music within the call.
    settings().SetValue(SettingsValuesNames::MenuMusic, true);
    EXPECT_FALSE(jingle->isPlaying()) << "a change of the setting ends the jingle";
    EXPECT_TRUE(music()->isPlaying());

    // Off while at full volume: down to silence in one second.
    settings().SetValue(SettingsValuesNames::MenuMusic, false);
    // Half of the one-second fade, so the volume should be near 0.5; the tolerance covers the
    // rounding to whole frames.
    driver.RunSeconds(0.5);
    EXPECT_NEAR(music()->volume, 0.5f, 0.05f);
    // Brings the total to 1.05 s, just past the fade's end, so the volume must have stopped at
    // exactly 0 and not gone below it.
    driver.RunSeconds(0.55);
    EXPECT_FLOAT_EQ(music()->volume, 0.0f);

    // On again: up from where it is, at one per second; a fade-out under way is dropped.
    settings().SetValue(SettingsValuesNames::MenuMusic, true);
    driver.RunSeconds(0.5);
    EXPECT_NEAR(music()->volume, 0.5f, 0.05f);
    // Again 1.05 s in all, this time upwards from 0, so the volume has to stop at 1.
    driver.RunSeconds(0.55);
    EXPECT_FLOAT_EQ(music()->volume, 1.0f);
    EXPECT_TRUE(music()->isPlaying());
}

TEST_F(MainMenuTest, ChoosingALevelFadesTheMenuMusicOut) {
    if (!SoundsBuilt()) GTEST_SKIP() << "needs the generated sounds";
    OpenMenuAgain();
    FinishIntro();
    ASSERT_TRUE(music()->isPlaying());
    Tap("MainMenu/Play");
    // Looks in the middle of the fade. The bounds ask for a volume that is clearly falling but not
    // yet silent, and leave the exact speed open.
    driver.RunSeconds(0.3);
    EXPECT_LT(music()->volume, 0.8f);
    EXPECT_GT(music()->volume, 0.0f);
}

// --- rate popup -----------------------------------------------------------------------------------

TEST_F(MainMenuTest, TheRatePopupsThreeAnswers) {
    struct Case {
        const char* button;
        bool linkOpened;
        bool rateUsAfter;
    };
    // Yes opens the store link but keeps the offer on, No turns it off for good, and closing the
    // popup changes nothing.
    const Case cases[] = {
        {"RateYesButton", true, true},
        {"RateNoButton", false, false},
        {"RateCloseButton", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        opened.clear();
        Open(MainMenuScene::NAME);
        FinishIntro();
        // Set after the intro, so the intro cannot open the popup by itself, and set in each case
        // because the No answer leaves it false.
        settings().SetValue(SettingsValuesNames::RateUs, true);
        RateUsPopup* rate = menu()->rateUsPopup.Get();
        rate->Show();
        Settle();
        Tap(std::string("RateUsPopup/FullScreenPopup/Back/Canvas/") + c.button);
        Settle();
        EXPECT_FALSE(rate->IsActive());
        EXPECT_EQ(opened.size(), c.linkOpened ? 1u : 0u);
        if (c.linkOpened) {
            EXPECT_EQ(opened[0], LinksConfig::Get("RATE_US_LINK"));
        }
        EXPECT_EQ(settings().GetBoolValue(SettingsValuesNames::RateUs), c.rateUsAfter);
        // What the next run of the game reads from the data directory.
        engine::Preferences::Load(dataDir);
        std::optional<Settings> stored = SerializationExtensions::LoadFromPreferences<Settings>(Settings::KEY);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetBoolValue(SettingsValuesNames::RateUs), c.rateUsAfter);
    }
}

TEST_F(MainMenuTest, AfterNeverTheRatePopupDoesNotOpenAfterAnyIntro) {
    settings().SetValue(SettingsValuesNames::RateUs, true);
    Open(MainMenuScene::NAME);
    MainMenuShowsManager* shows = menu()->mainMenuShowsManager.Get();
    RateUsPopup* rate = menu()->rateUsPopup.Get();
    int offered = 0;
    for (int intro = 0; intro < 100; ++intro) {
        // Calls the step that follows an intro directly, so a hundred chances can be drawn without
        // playing the animation.
        shows->ShowSomething();
        offered += rate->IsActive();
        // Switches the popup off without its closing animation, so the next round starts from a
        // closed popup.
        rate->SetIsActive(false);
    }
    // With a chance of one in five, about 20 offers are expected with a standard deviation of 4.
    // The limits of 5 and 40 lie more than three deviations away, so a random failure is very
    // rare.
    EXPECT_GT(offered, 5) << "about one intro in five offers it";
    EXPECT_LT(offered, 40);

    rate->DontShowItAgain();
    Settle();
    // At one in five, a hundred rounds without an offer would have a chance of about 2 in 10
    // billion, so passing here means the setting is obeyed.
    for (int intro = 0; intro < 100; ++intro) {
        shows->ShowSomething();
        EXPECT_FALSE(rate->IsActive());
    }
}

}  // namespace
