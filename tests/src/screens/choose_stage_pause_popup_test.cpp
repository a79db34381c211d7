// The stage chooser and pause popup in the garage: the part each mode opens on, pausing in each
// mode, free play, the demo choice, the bonus offer and the rescue of a lost stage.
#include <gtest/gtest.h>

#include "engine/input/collider_2d.h"
#include "src/input/ui_audio_background_button.h"
#include "src/scoring/score_controller.h"
#include "tests/src/stages/garage_fixture.h"

namespace {

using Part = ChooseStagePausePopup::VisiblePart;

class ChooseStagePausePopupTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
    }
    bool PartShown(const char* part) { return Shown(std::string("ChooseStagePausePopup/FullScreenPopup/") + part); }
    glm::vec3 StagesPosition() { return At(std::string(CHOOSE) + "/Stages")->transform.localPosition; }
};

TEST_F(ChooseStagePausePopupTest, EachModeOpensTheSceneOnItsPart) {
    struct Case {
        GameModes mode;
        bool open;
        const char* part;
    };
    const Case cases[] = {{GameModes::Career, true, "ChooseStagePart"},
                          {GameModes::FreePlay, true, "FreePlayPart"},
                          {GameModes::Demo, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        OpenGarage(c.mode);
        driver.RunSeconds(0.3);
        EXPECT_EQ(chooser()->IsActive(), c.open);
        EXPECT_EQ(Shown("ChooseStagePausePopup/FullScreenPopup"), c.open);
        for (const char* part : {"ChooseStagePart", "UnPausePart", "FreePlayPart"}) {
            EXPECT_EQ(PartShown(part), c.part && std::string(part) == c.part) << part;
        }
        // The panel opens at once, without growing.
        if (c.open) {
            EXPECT_EQ(At("ChooseStagePausePopup/FullScreenPopup")->transform.localScale, glm::vec3(1.0f));
        }
    }
}

TEST_F(ChooseStagePausePopupTest, PausingInEachModeOpensTheMenuThatFits) {
    // Career: the stage pauses and the pause menu opens.
    OpenGarage(GameModes::Career);
    StartStage(1);
    driver.RunSeconds(2.0);
    Tap("ChooseStagePausePopup/UIPauseButton");
    EXPECT_TRUE(controller()->IsGamePaused());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(PartShown("UnPausePart"));
    EXPECT_FALSE(Shown("ChooseStagePausePopup/UIPauseButton"));

    // Demo: pausing ends the demo; the stage chooser opens in career mode.
    OpenGarage(GameModes::Career);
    chooser()->InitDemo(1);
    driver.RunSeconds(2.0);
    ASSERT_EQ(controller()->GameMode(), GameModes::Demo);
    Tap("ChooseStagePausePopup/UIPauseButton");
    EXPECT_EQ(controller()->GameMode(), GameModes::Career);
    EXPECT_FALSE(controller()->IsGamePaused());
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_TRUE(PartShown("ChooseStagePart"));
}

TEST_F(ChooseStagePausePopupTest, APauseDuringTheResumeCountdownHolds) {
    OpenGarage(GameModes::Career);
    StartStage(1);
    driver.RunSeconds(2.0);
    chooser()->PauseGame();
    Click(std::string(PAUSE_MENU) + "/UIResumeButton");
    driver.RunSeconds(1.0);
    ASSERT_TRUE(countdown()->IsCounting());
    Tap("ChooseStagePausePopup/UIPauseButton");
    EXPECT_FALSE(countdown()->IsCounting());
    EXPECT_FALSE(Shown("CounterDown/Object"));
    driver.RunSeconds(3.0);
    EXPECT_TRUE(controller()->IsGamePaused()) << "not resumed behind the pause menu";
    EXPECT_TRUE(PartShown("UnPausePart"));
    // Resuming again counts down afresh and plays on.
    Click(std::string(PAUSE_MENU) + "/UIResumeButton");
    driver.RunSeconds(2.7);
    EXPECT_FALSE(controller()->IsGamePaused());
}

TEST_F(ChooseStagePausePopupTest, TheWayBackToThePauseMenuIsOfferedOnlyWhileAStageIsPaused) {
    OpenGarage(GameModes::Career);
    EXPECT_FALSE(Shown(std::string(CHOOSE) + "/UIBackToPauseButton"));
    StartStage(2);
    driver.RunSeconds(1.0);
    chooser()->PauseGame();
    Click(std::string(PAUSE_MENU) + "/UIStagesButton");
    EXPECT_TRUE(Shown(std::string(CHOOSE) + "/UIBackToPauseButton"));
    Click(std::string(CHOOSE) + "/UIBackToPauseButton");
    EXPECT_TRUE(PartShown("UnPausePart"));
}

TEST_F(ChooseStagePausePopupTest, ALockedSongExplainsHowToUnlockItAndPlaysNothing) {
    OpenGarage(GameModes::FreePlay);
    Click(std::string(SONGS) + "/Lvl4Song");
    driver.RunSeconds(0.3);
    EXPECT_TRUE(info()->IsActive());
    EXPECT_TRUE(Shown("InfoPopup/FullScreenPopup/Back/Canvas/InfoPart"));
    EXPECT_EQ(info()->infoText()->text, "Finish stage 4 to unlock this song");
    EXPECT_FALSE(At(std::string(SONGS) + "/Lvl4Song")->GetComponent<UIAudioBackgroundButton>()->IsActive());
    Click(std::string(SONGS) + "/UIPlayAudioButton");
    driver.Step();
    EXPECT_FALSE(player()->IsPlaying());
}

TEST_F(ChooseStagePausePopupTest, FreePlayResumesThePausedSongOrStartsANewOneFromItsBeginning) {
    OpenGarage(GameModes::FreePlay);
    Click(std::string(SONGS) + "/Lvl1Song");
    Click(std::string(SONGS) + "/UIPlayAudioButton");
    driver.RunSeconds(3.0);
    ASSERT_TRUE(player()->IsPlaying());
    ASSERT_TRUE(player()->Source()->loop);

    Tap("ChooseStagePausePopup/UIPauseButton");
    EXPECT_TRUE(PartShown("FreePlayPart"));
    const double pausedAt = SongTime();
    EXPECT_GT(pausedAt, 2.5);
    driver.RunSeconds(1.0);
    EXPECT_NEAR(SongTime(), pausedAt, 0.02) << "the song waits while paused";

    // Play again without choosing: on from where it stopped.
    Click(std::string(SONGS) + "/UIPlayAudioButton");
    driver.RunSeconds(0.5);
    EXPECT_GT(SongTime(), pausedAt);
    EXPECT_LT(SongTime(), pausedAt + 1.0);

    // Choosing the song again while paused turns it off and reloads it: PLAY then plays nothing.
    Tap("ChooseStagePausePopup/UIPauseButton");
    Click(std::string(SONGS) + "/Lvl1Song");
    Click(std::string(SONGS) + "/Lvl1Song");
    Click(std::string(SONGS) + "/UIPlayAudioButton");
    driver.RunSeconds(0.5);
    EXPECT_TRUE(player()->IsPlaying());
    EXPECT_LT(SongTime(), 0.7) << "a song chosen anew starts from its beginning";
}

TEST_F(ChooseStagePausePopupTest, DemoChoosingSwapsTheChooserLooksAndAStageThenPlaysItself) {
    OpenGarage(GameModes::Career);
    Click(std::string(CHOOSE) + "/UIDemoButton");
    EXPECT_TRUE(chooser()->isChooseDemoStage);
    EXPECT_FALSE(Shown(std::string(CHOOSE) + "/UIMainMenuButton"));
    EXPECT_FALSE(Shown(std::string(CHOOSE) + "/UIDemoButton"));
    EXPECT_FALSE(Shown(std::string(CHOOSE) + "/Canvas/Title"));
    EXPECT_TRUE(Shown(std::string(CHOOSE) + "/Canvas/TitleDemo"));
    EXPECT_TRUE(Shown(std::string(CHOOSE) + "/UICancelDemoButton"));

    Click(std::string(CHOOSE) + "/UICancelDemoButton");
    EXPECT_FALSE(chooser()->isChooseDemoStage);
    EXPECT_TRUE(Shown(std::string(CHOOSE) + "/UIMainMenuButton"));
    EXPECT_TRUE(Shown(std::string(CHOOSE) + "/Canvas/Title"));
    EXPECT_FALSE(Shown(std::string(CHOOSE) + "/UICancelDemoButton"));

    Click(std::string(CHOOSE) + "/UIDemoButton");
    Click(std::string(CHOOSE) + "/Stages/Stage1");
    EXPECT_EQ(controller()->GameMode(), GameModes::Demo);
    EXPECT_EQ(chooser()->choosenStage, 1);
    driver.RunSeconds(0.5);
    EXPECT_TRUE(player()->IsPlaying());
    EXPECT_FALSE(chooser()->IsActive());
    EXPECT_TRUE(Shown("ChooseStagePausePopup/UIPauseButton"));
}

TEST_F(ChooseStagePausePopupTest, EveryShowingOfTheStageChoiceDrawsTheOfferAgain) {
    OpenGarage(GameModes::Career);
    int draws = 0;
    engine::Subscription counting = BonusesController::OnBonusChange.Subscribe([&] { ++draws; });
    chooser()->ShowPart(Part::UnPause);
    EXPECT_EQ(draws, 0);
    chooser()->ShowPart(Part::ChooseStage);
    chooser()->ShowPart(Part::ChooseStage);
    EXPECT_EQ(draws, 2);
    EXPECT_NE(BonusesController::GetCurrentBonus(), BonusesKind::None);
    // Level 1 never offers the auto player.
    EXPECT_NE(BonusesController::GetCurrentBonus(), BonusesKind::AutoPlayer);
}

TEST_F(ChooseStagePausePopupTest, TheBonusButtonComesWithALoadedVideoAndGoesOnceTheBonusIsWon) {
    UseAds(Ads::Availability::Loading);  // no break to offer yet
    OpenGarage(GameModes::Career);
    const std::string bonus = std::string(CHOOSE) + "/UIBonusesButton";
    EXPECT_FALSE(Shown(bonus));
    EXPECT_EQ(StagesPosition(), ChooseStagePausePopup::STAGES_POS_PLAIN);

    UseAds(Ads::Availability::Ready);
    driver.RunSeconds(Ads::LOAD_SECONDS + 0.2);
    EXPECT_TRUE(Shown(bonus));
    EXPECT_EQ(StagesPosition(), ChooseStagePausePopup::STAGES_POS_WITH_BONUS);

    // A break closed early pays nothing: the offer stays.
    const BonusesKind offered = BonusesController::GetCurrentBonus();
    Tap(bonus);
    driver.RunSeconds(1.0);
    ASSERT_TRUE(ads->IsShowing());
    ads->Close();
    driver.RunSeconds(0.2);
    EXPECT_TRUE(Shown(bonus));
    EXPECT_EQ(BonusesController::choosenBonus, BonusesKind::None);

    // Watched to the end: the bonus is won, the button goes and the row moves back.
    driver.RunSeconds(Ads::LOAD_SECONDS + 0.2);
    Tap(bonus);
    driver.RunSeconds(Ads::BREAK_SECONDS + 0.5);
    EXPECT_EQ(BonusesController::choosenBonus, offered);
    EXPECT_FALSE(Shown(bonus));
    EXPECT_EQ(StagesPosition(), ChooseStagePausePopup::STAGES_POS_PLAIN);
}

TEST_F(ChooseStagePausePopupTest, ARescueGivesMissesAndTheirCostBack) {
    struct Case {
        LevelsDifficulty difficulty;
        int missStreak;  // misses in a row before the rescue
        int scoreBack;
    };
    const Case cases[] = {{LevelsDifficulty::NORMAL, 1, 125},
                          {LevelsDifficulty::NORMAL, 3, 100},
                          {LevelsDifficulty::HARD, 1, 625},
                          {LevelsDifficulty::HARD, 3, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoreBack);
        OpenGarage(GameModes::Career, c.difficulty);
        ScoreController::ResetAll();
        ScoreController::misses = 5;
        ScoreController::currentStageObject.MissesCount = 5;
        ScoreController::missCombo = c.missStreak;
        ScoreController::score = 1000;
        chooser()->RescueAdShowed();
        EXPECT_EQ(ScoreController::misses, 0);
        EXPECT_EQ(ScoreController::currentStageObject.MissesCount, 0);
        EXPECT_EQ(ScoreController::combo, 0);
        EXPECT_EQ(ScoreController::score, 1000 + c.scoreBack);
        EXPECT_TRUE(countdown()->IsCounting());
        EXPECT_TRUE(countdown()->isRescue);
    }
}

TEST_F(ChooseStagePausePopupTest, EachOutcomeOfARewardedVideo) {
    struct Case {
        RewardKind kind;
        bool watched;  // to the end; else closed early
        bool rescued;
        bool summary;
    };
    const Case cases[] = {{RewardKind::Rescue, true, true, false},
                          {RewardKind::Rescue, false, false, true},
                          {RewardKind::Bonuses, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.watched);
        UseAds(Ads::Availability::Ready);
        OpenGarage(GameModes::Career);
        driver.RunSeconds(Ads::LOAD_SECONDS + 0.2);
        chooser()->ShowRewardAd(c.kind);
        driver.RunSeconds(c.watched ? Ads::BREAK_SECONDS + 0.3 : 1.0);
        if (!c.watched) ads->Close();
        driver.RunSeconds(0.3);
        EXPECT_EQ(countdown()->IsCounting() && countdown()->isRescue, c.rescued);
        EXPECT_EQ(summary()->IsActive(), c.summary);
    }
    // A video that cannot be shown at all ends a rescue as if none had been offered.
    UseAds(Ads::Availability::Off);
    OpenGarage(GameModes::Career);
    chooser()->ShowRewardAd(RewardKind::Rescue);
    driver.RunSeconds(0.3);
    EXPECT_TRUE(summary()->IsActive());
}

TEST_F(ChooseStagePausePopupTest, TheBackKeyDeclinesTheRescueWhileItsOfferOrItsVideoIsUp) {
    if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "during the video" : "on the offer");
        UseAds(Ads::Availability::Ready);
        OpenGarage(GameModes::Career);
        driver.RunSeconds(Ads::LOAD_SECONDS + 0.2);
        StartStage(1);
        driver.RunSeconds(1.0);
        ScoreController::misses = Constants::GameModel::GetDiffMisses() - 1;
        ScoreController::Misses(1);  // the stage is lost
        driver.Step();
        ASSERT_TRUE(info()->IsActive()) << "the rescue is offered";
        if (video) {
            info()->rescuePart()->gameObject()->Find("WatchButton")->GetComponent<UIBaseButton>()->ButtonClick();
            driver.RunSeconds(1.0);
            ASSERT_TRUE(ads->IsShowing());
        }
        Back();
        EXPECT_FALSE(controller()->IsGamePaused()) << "no pause menu under the offer";
        EXPECT_TRUE(summary()->IsActive());
        driver.RunSeconds(Ads::BREAK_SECONDS + 0.5);  // a video watched to the end no longer rescues
        EXPECT_FALSE(countdown()->IsCounting());
        EXPECT_TRUE(summary()->IsActive());
        EXPECT_FALSE(player()->IsPlaying());
        EXPECT_FALSE(chooser()->IsRescueOffered());
        Back();  // from the summary, back goes to the menu as usual
        driver.Step();
        EXPECT_EQ(ActiveScene(), Constants::ScenesNames::MAIN_MENU);
    }
}

TEST_F(ChooseStagePausePopupTest, AStageWithoutReadableNotesEndsAtOnceWithAMessageOverTheStageChoice) {
    for (const bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "demo" : "career");
        OpenGarage(GameModes::Career);
        // What an unreadable chart leaves behind: no chart, an empty list.
        player()->ResetPlayer();
        const uint8_t junk[] = {'M', 'T', 'h', 'd', 0, 0, 0};
        ASSERT_FALSE(player()->LoadChart(junk, "junk.mid"));
        player()->initNotesQueue();
        if (demo) {
            chooser()->InitDemo(2);
        } else {
            Click(std::string(CHOOSE) + "/Stages/Stage1");
        }
        driver.RunSeconds(0.5);
        EXPECT_FALSE(player()->IsPlaying());
        EXPECT_EQ(controller()->GameMode(), GameModes::Career);
        EXPECT_TRUE(chooser()->IsActive());
        EXPECT_TRUE(PartShown("ChooseStagePart"));
        EXPECT_TRUE(info()->IsActive());
        EXPECT_EQ(info()->infoText()->text, GameController::UNPLAYABLE_STAGE_TEXT);
    }
}

TEST_F(ChooseStagePausePopupTest, LeavingAPausedStageForTheMenuUnfreezesTime) {
    OpenGarage(GameModes::Career);
    StartStage(1);
    chooser()->PauseGame();
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    Click(std::string(PAUSE_MENU) + "/UIMenuButton");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(controller()->IsGamePaused());
    driver.Step();
    EXPECT_EQ(ActiveScene(), Constants::ScenesNames::MAIN_MENU);
}

TEST_F(ChooseStagePausePopupTest, ThePauseButtonCanBeMadeUntouchable) {
    OpenGarage(GameModes::Career);
    auto* area = At("ChooseStagePausePopup/UIPauseButton")->GetComponent<engine::Collider2D>();
    chooser()->DisablePauseButton(true);
    EXPECT_FALSE(area->enabled());
    chooser()->DisablePauseButton(false);
    EXPECT_TRUE(area->enabled());
}

}  // namespace
