// Whole sessions in the four venues after the garage, headless with a fixed seed: in each, stage 1
// won by a player who taps every note on time at either difficulty, saved with stage 2 unlocked;
// and the level chain from the party to the island club, where winning stage 5 of a level at HARD
// (a good player, not a perfect one) opens the next level on the main menu.
//
// With DRUMFALL_SCREENSHOT_DIR set, the stage 1 sessions also save each venue's stage chooser and a
// moment of play into that folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "tests/support/session_screenshots.h"
#include "src/input/current_save_game.h"
#include "src/input/drums_gui_manager.h"
#include "src/devices/scripted_player.h"
#include "src/input/ui_level_button.h"
#include "src/persistence/save_game.h"
#include "src/persistence/serialization_extensions.h"
#include "src/scenes/main_menu_scene.h"
#include "src/scoring/score_controller.h"
#include "tests/src/stages/venue_fixture.h"

namespace {

class VenueSessionTest : public VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        if (!AllContentBuilt()) GTEST_SKIP() << "needs the generated content";
        engine::Random::Seed(7);
        screenshots.StartIfAsked();
    }
    void TearDown() override {
        screenshots.Forget();
        VenueTest::TearDown();
    }
    void Screenshot(const std::string& name) { screenshots.Take(driver, name); }
    static SaveGame StoredSave() {
        return SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY).value();
    }
    // Stage 1 ends at the level's first marker; a little more for the fade and the summary.
    static double Stage1Seconds(int level) { return (*Constants::LevelsParameters::MarkersOfLevel(level))[0] + 15.0; }

    SessionScreenshots screenshots;
};

class EachVenueTest : public VenueSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachVenueTest, APerfectPlayerWinsStage1AtEitherDifficultyAndStage2Unlocks) {
    const int level = GetParam();
    for (LevelsDifficulty difficulty : {LevelsDifficulty::NORMAL, LevelsDifficulty::HARD}) {
        SCOPED_TRACE(difficulty == LevelsDifficulty::HARD ? "HARD" : "NORMAL");
        OpenLevel(level, GameModes::Career, difficulty);
        ASSERT_EQ(ActiveScene(), Constants::ScenesNames::OfLevel(level));
        driver.RunSeconds(0.5);
        ASSERT_TRUE(chooser()->IsActive()) << "the venue opens on its stage chooser";
        const std::string scene(Constants::ScenesNames::OfLevel(level));
        const bool shoot = difficulty == LevelsDifficulty::NORMAL;
        if (shoot) Screenshot(scene + "_stage_chooser");
        ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
        StartStage(1);
        if (shoot) {
            driver.RunSeconds(12.0);
            Screenshot(scene + "_stage_in_play");
        }
        const auto& pads = Find<DrumsGUIManager>()->activeDrumList;
        const auto used = std::count(pads.begin(), pads.end(), true);
        if (difficulty == LevelsDifficulty::NORMAL) {
            EXPECT_EQ(used, 5) << "NORMAL charts leave one pad out";
        }
        ASSERT_TRUE(RunUntilSummary(Stage1Seconds(level)));

        EXPECT_EQ(ScoreController::misses, 0);
        EXPECT_GT(ScoreController::currentStageObject.PerfectCount, 10);
        EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Passed"));
        // What the next run of the game reads back, for the difficulty just played.
        SaveGame save = StoredSave();
        EXPECT_EQ(save.GetLastUnlockedStage(level), 2);
        EXPECT_EQ(save.GetHighScore(level, 1), ScoreController::score);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels2To5, EachVenueTest, ::testing::Values(2, 3, 4, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(VenueSessionTest, WinningStage5OfEachLevelOpensTheNextLevelOnTheMenu) {
    engine::SceneManager::Register(MainMenuScene::NAME, MainMenuScene::BUILD_INDEX, MainMenuScene::Build);
    controller()->SetLevelDifficulty(LevelsDifficulty::HARD);
    SaveGame* save = CurrentSaveGame();
    ASSERT_NE(save, nullptr);
    save->UnlockNextLevel(1);  // the garage is won already
    for (int level = 2; level <= Constants::GameModel::LEVEL_COUNT; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(save->GetLastUnlockedLevel(), level);
        while (save->GetLastUnlockedStage(level) < Constants::GameModel::STAGE_COUNT) save->UnlockNextStage(level);
        manager()->SaveGameProgress();

        OpenLevel(level, GameModes::Career, LevelsDifficulty::HARD);
        driver.RunSeconds(0.5);
        ScriptedPlayer::Create(ScriptedPlayer::Mode::Good);
        StartStage(5);
        // Stage 5 is the whole song.
        ASSERT_TRUE(RunUntilSummary(player()->Source()->clip->length() + 15.0));
        EXPECT_LT(ScoreController::misses, Constants::GameModel::GetDiffMisses()) << "no miss-out";
        EXPECT_TRUE(save->IsLelevUnlocked(level));
        if (level == Constants::GameModel::LEVEL_COUNT) {
            EXPECT_TRUE(Shown("EndGamePopup/FullScreenPopup/EndEndGame")) << "the last stage of all: the tour is done";
            break;
        }
        EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Passed"));

        Click(std::string(NORMAL) + "/UIMainMenuButton");
        ASSERT_TRUE(driver.RunUntil([this] { return ActiveScene() == MainMenuScene::NAME; }, 120));
        driver.Step();
        auto* next =
            At("MainMenu/Menu/Canvas/Levels/LevelBtn" + std::to_string(level + 1))->GetComponent<UILevelButton>();
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->Collider()->enabled()) << "level " << level + 1 << " can be chosen";
        EXPECT_FALSE(next->lock->activeSelf()) << "and shows no padlock";
        if (level + 2 <= Constants::GameModel::LEVEL_COUNT) {
            auto* after =
                At("MainMenu/Menu/Canvas/Levels/LevelBtn" + std::to_string(level + 2))->GetComponent<UILevelButton>();
            EXPECT_FALSE(after->Collider()->enabled()) << "the one after stays locked";
            EXPECT_TRUE(after->lock->activeSelf()) << "under its padlock";
        }
    }
    EXPECT_EQ(StoredSave().GetLastUnlockedLevel(), Constants::GameModel::LEVEL_COUNT);
}

}  // namespace
