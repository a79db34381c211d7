// Whole sessions in the garage, headless with a fixed seed: a stage won by a player who taps every
// note on time, a stage lost by one who never taps (with and without the rescue), a pause with
// its countdown, the next stage from the summary, a demo that unlocks the next stage, and free
// play looping its song.
//
// With DRUMFALL_SCREENSHOT_DIR set, the sessions also save what a player sees at their main
// moments (stage chooser, play, pause menu, summary) into that folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/render_system.h"
#include "tests/support/session_screenshots.h"
#include "src/devices/scripted_player.h"
#include "src/input/ui_stage_button.h"
#include "src/persistence/player_game_state.h"
#include "src/persistence/save_game.h"
#include "src/persistence/serialization_extensions.h"
#include "src/scoring/score_controller.h"
#include "tests/src/stages/garage_fixture.h"

namespace {

// The song of level 1 reaches the end of stage 1 (its first marker) after about 42 s.
constexpr double STAGE1_SECONDS = 60.0;

class GarageSessionTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
        engine::Random::Seed(7);
        screenshots.StartIfAsked();
    }
    void TearDown() override {
        screenshots.Forget();
        GarageTest::TearDown();
    }

    void Screenshot(const std::string& name) { screenshots.Take(driver, name); }

    ScriptedPlayer* Player(ScriptedPlayer::Mode mode) { return ScriptedPlayer::Create(mode); }
    static SaveGame StoredSave() {
        return SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY).value();
    }
    static PlayerGameState StoredPlayer() {
        return SerializationExtensions::LoadFromPreferences<PlayerGameState>(PlayerGameState::KEY)
            .value_or(PlayerGameState());
    }
    bool RescueOffered() { return info()->IsActive() && Shown("InfoPopup/FullScreenPopup/Back/Canvas/RescuePart"); }
    // The idle player's stage 1 up to the fifth miss, from the open stage chooser.
    void LoseStage1() {
        StartStage(1);
        ASSERT_TRUE(driver.RunUntil([] { return ScoreController::misses >= 5; }, 60 * 60));
        driver.RunSeconds(0.3);
    }

    SessionScreenshots screenshots;
};

TEST_F(GarageSessionTest, APerfectPlayerWinsStage1AndTheSaveGameKeepsIt) {
    const int failedBefore = StoredPlayer().failedStagesCount;
    OpenGarage();
    Screenshot("stage_chooser");
    Player(ScriptedPlayer::Mode::Perfect);
    Tap(std::string(CHOOSE) + "/Stages/Stage1");
    driver.RunSeconds(12.0);
    Screenshot("stage_in_play");
    ASSERT_TRUE(RunUntilSummary(STAGE1_SECONDS));
    driver.RunSeconds(1.0);
    Screenshot("summary_won");

    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Passed"));
    EXPECT_FALSE(Shown(std::string(NORMAL) + "/Title/Failed"));
    const StageObject& record = ScoreController::currentStageObject;
    EXPECT_GT(record.PerfectCount, 20);
    EXPECT_EQ(record.GoodCount + record.BrilliantCount, 0);
    // Every hit perfect: the perfect bonus, and the level bonus of level 1 stage 1.
    auto text = [](const std::string& row) {
        return At(std::string(NORMAL) + "/Canvas/" + row)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Bonuses"), "perfect bonus");
    EXPECT_EQ(text("Bonuses/Number"), std::to_string(Constants::Scores::ALL_PERFECT_BONNUS()));
    EXPECT_EQ(text("LevelBonus/Number"), std::to_string(Constants::Scores::LevelBonus(1, 1)));
    EXPECT_EQ(text("Score/Number"), std::to_string(ScoreController::score));
    EXPECT_EQ(text("HighScore/Number"), std::to_string(ScoreController::score));

    SaveGame save = StoredSave();
    EXPECT_EQ(save.GetHighScore(1, 1), ScoreController::score);
    EXPECT_EQ(save.GetStageObject(1, 1).PerfectCount, record.PerfectCount);
    EXPECT_EQ(save.GetLastUnlockedStage(1), 2);
    EXPECT_EQ(StoredPlayer().failedStagesCount, failedBefore);

    // Next starts stage 2 at once, from its marker.
    Tap(std::string(NORMAL) + "/Back/Next");
    driver.RunSeconds(0.5);
    EXPECT_EQ(controller()->CurrentStage(), 2);
    EXPECT_TRUE(player()->IsPlaying());
    const double marker = Constants::LevelsParameters::LEVEL1_MARKERS[0];
    EXPECT_GE(SongTime(), marker - 0.16);
    EXPECT_LT(SongTime(), marker + 0.5);
    EXPECT_FALSE(chooser()->IsActive());
    EXPECT_FALSE(summary()->IsActive());
}

TEST_F(GarageSessionTest, AnIdlePlayerLosesAtTheFifthMissAndTheEndIsTheFailedSummary) {
    OpenGarage();
    LoseStage1();
    EXPECT_EQ(ScoreController::misses, 5);
    EXPECT_FALSE(RescueOffered()) << "no rescue without a video";
    EXPECT_TRUE(summary()->IsActive());
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Failed"));
    EXPECT_FALSE(Shown(std::string(NORMAL) + "/Back/Next"));
    EXPECT_EQ(StoredPlayer().failedStagesCount, 1);
    Screenshot("summary_lost");
}

TEST_F(GarageSessionTest, ARescueWatchedToTheEndGivesMissesAndScoreBackAndPlayResumesAfterTheCountdown) {
    UseAds(Ads::Availability::Ready);
    OpenGarage();
    driver.RunSeconds(Ads::LOAD_SECONDS + 0.3);
    Screenshot("stage_chooser_bonus");
    LoseStage1();
    ASSERT_TRUE(RescueOffered());
    EXPECT_FALSE(summary()->IsActive());
    Screenshot("rescue_offer");
    const int lostScore = ScoreController::score;

    Tap("InfoPopup/FullScreenPopup/Back/Canvas/RescuePart/WatchButton");
    ASSERT_TRUE(driver.RunUntil([this] { return countdown()->IsCounting(); }, 60 * 8));
    // The five misses came in a row: four of their cost comes back.
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_EQ(ScoreController::score, lostScore - 4 * Constants::Scores::MISS_POINTS());
    EXPECT_FALSE(player()->IsPlaying());
    driver.RunSeconds(2.3);
    EXPECT_FALSE(player()->IsPlaying()) << "nothing plays before GO! has had its time";
    driver.RunSeconds(0.4);
    EXPECT_TRUE(player()->IsPlaying());
    EXPECT_FALSE(summary()->IsActive());
}

TEST_F(GarageSessionTest, ARescueDeclinedEndsInTheFailedSummary) {
    UseAds(Ads::Availability::Ready);
    OpenGarage();
    LoseStage1();
    ASSERT_TRUE(RescueOffered());
    Tap("InfoPopup/FullScreenPopup/Back/Canvas/RescuePart/CloseButton");
    driver.RunSeconds(0.3);
    EXPECT_FALSE(info()->IsActive());
    EXPECT_TRUE(summary()->IsActive());
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Failed"));
    EXPECT_EQ(ScoreController::misses, 5);
}

TEST_F(GarageSessionTest, APauseHoldsTheClockThroughTheCountdownAndPlayGoesOnWhereItStopped) {
    OpenGarage();
    Player(ScriptedPlayer::Mode::Perfect);
    StartStage(1);
    driver.RunSeconds(8.0);
    Tap("ChooseStagePausePopup/UIPauseButton");
    const double songAt = SongTime();
    const double chartAt = player()->tmpTime;
    Screenshot("pause_menu");
    driver.RunSeconds(3.0);
    EXPECT_NEAR(SongTime(), songAt, 0.02);
    Tap(std::string(PAUSE_MENU) + "/UIResumeButton");
    EXPECT_TRUE(countdown()->IsCounting());
    driver.RunSeconds(2.3);
    EXPECT_TRUE(controller()->IsGamePaused());
    EXPECT_NEAR(SongTime(), songAt, 0.02);
    driver.RunSeconds(0.5);
    EXPECT_FALSE(controller()->IsGamePaused());
    EXPECT_GT(player()->tmpTime, chartAt);
    EXPECT_LT(player()->tmpTime, chartAt + 0.5);
    // The stage carries on to its end, still without a miss.
    ASSERT_TRUE(RunUntilSummary(STAGE1_SECONDS));
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Passed"));
}

TEST_F(GarageSessionTest, ADemoOfTheLastUnlockedStageUnlocksTheNextOne) {
    OpenGarage();
    auto* stage2 = At(std::string(CHOOSE) + "/Stages/Stage2")->GetComponent<UIStageButton>();
    ASSERT_FALSE(stage2->ButtonOn()->activeSelf());
    Tap(std::string(CHOOSE) + "/UIDemoButton");
    Tap(std::string(CHOOSE) + "/Stages/Stage1");
    ASSERT_EQ(controller()->GameMode(), GameModes::Demo);
    // Back on the stage chooser, in career mode, once the demo has played.
    ASSERT_TRUE(
        driver.RunUntil([this] { return chooser()->IsActive() && controller()->GameMode() == GameModes::Career; },
                        static_cast<int64_t>(STAGE1_SECONDS * 60)));
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_EQ(StoredSave().GetLastUnlockedStage(1), 2);
    EXPECT_TRUE(stage2->ButtonOn()->activeSelf()) << "the chooser shows stage 2 playable";
    EXPECT_FALSE(summary()->IsActive());
}

TEST_F(GarageSessionTest, FreePlayLoopsTheChosenSong) {
    OpenGarage(GameModes::FreePlay);
    Tap(std::string(SONGS) + "/Lvl1Song");
    Tap(std::string(SONGS) + "/UIPlayAudioButton");
    driver.RunSeconds(0.5);
    ASSERT_TRUE(player()->IsPlaying());
    const double length = player()->Source()->clip->length();
    player()->Source()->SetTime(length - 0.5);
    driver.RunSeconds(1.5);
    EXPECT_TRUE(player()->IsPlaying());
    EXPECT_LT(SongTime(), 1.5) << "round again from the beginning";
    // Free play keeps no score and the pads only sound.
    EXPECT_EQ(ScoreController::misses, 0);
}

}  // namespace
