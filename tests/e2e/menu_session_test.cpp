// A whole session as a player has it, headless with a fixed seed: the splash, the main menu
// (career, NORMAL, level 1), stage 1 of the garage won by the scripted player tapping on time,
// and back to the main menu from the end-of-stage summary. Checks what was saved and that the
// level's samples and chart were let go on the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/preferences.h"
#include "engine/platform/sponsor_break_ads.h"
#include "src/chart/midi_player.h"
#include "src/input/current_save_game.h"
#include "src/input/native_player.h"
#include "src/devices/scripted_player.h"
#include "src/persistence/serialization_extensions.h"
#include "src/persistence/settings.h"
#include "src/scenes/level1_garage_scene.h"
#include "src/screens/rate_us_popup.h"
#include "tests/src/screens/main_menu_fixture.h"

namespace {

class MenuSessionTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::Random::Seed(7);
        // The game's own scenes, with the dressed garage in place of any stand-in.
        engine::SceneManager::ClearRegistry();
        SceneRegistry::RegisterAll(engine::Options{});
        Level1GarageScene::Register();
        engine::platform::PlatformServices::InstallAds(std::make_unique<engine::platform::SponsorBreakAds>(
            engine::platform::SponsorBreakAds::Availability::Ready));
        ended = GameController::OnGameEnded.Subscribe([this] { ++stagesEnded; });
    }
    void TearDown() override {
        ended.Reset();
        MenuTest::TearDown();
    }
    static bool ContentBuilt() {
        return SoundsBuilt() && std::filesystem::exists(DRUMFALL_BINARY_DIR "/resources/Audio/E_Lvl1_NeonTerror.mid");
    }
    bool RunUntilScene(const std::string& name, double seconds) {
        return driver.RunUntil([&] { return ActiveScene() == name; }, static_cast<int64_t>(seconds * 60));
    }
    // A player who is asked to rate the game after the intro says "later".
    void DismissRatePopup() {
        auto* rate = engine::FindObjectOfType<RateUsPopup>();
        if (!rate || !rate->IsActive()) return;
        Tap("RateUsPopup/FullScreenPopup/Back/Canvas/RateCloseButton");
        driver.RunSeconds(0.3);
    }

    engine::Subscription ended;
    int stagesEnded = 0;
};

TEST_F(MenuSessionTest, FromTheSplashThroughACareerStageWonAndBackToTheMenu) {
    if (!ContentBuilt()) GTEST_SKIP() << "needs the generated charts, songs and sounds";

    Open(SplashScene::NAME);
    ASSERT_TRUE(RunUntilScene(MainMenuScene::NAME, 6.0)) << "the splash hands over to the menu";
    FinishIntro();
    DismissRatePopup();

    TapMenu("MainMenu/CareerButton");
    TapMenu("Difficulty/NormalButton");
    ASSERT_EQ(Shown(), "Levels");
    TapMenu("Levels/LevelBtn1");
    ASSERT_TRUE(RunUntilScene(Level1GarageScene::NAME, 2.0));
    EXPECT_EQ(controller()->GameMode(), GameModes::Career);
    EXPECT_EQ(controller()->LevelDifficulty(), LevelsDifficulty::NORMAL);
    EXPECT_EQ(controller()->CurrentLvl(), 1);

    driver.RunSeconds(0.5);  // the stage chooser opens
    ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
    Tap("Stage1");
    ASSERT_TRUE(driver.RunUntil([&] { return stagesEnded > 0; }, 60 * 120)) << "stage 1 ends";
    EXPECT_EQ(controller()->EndGameState(), EndGameStates::WIN);
    SaveGame* save = CurrentSaveGame();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetLastUnlockedStage(1), 2) << "the win unlocks stage 2";
    EXPECT_EQ(save->GetStarsNumber(1, 1), 3) << "no miss, three stars";
    EXPECT_FALSE(manager()->nativePlayer->soundsList.empty()) << "the level has its samples loaded";

    driver.RunSeconds(2.5);  // the song fades out and the summary opens
    Tap("UIMainMenuButton");
    ASSERT_TRUE(RunUntilScene(MainMenuScene::NAME, 2.0));
    EXPECT_TRUE(manager()->nativePlayer->soundsList.empty()) << "the level's samples are unloaded";
    EXPECT_FALSE(manager()->midiPlayer->loadedChart) << "the level's chart is forgotten";
    EXPECT_EQ(controller()->GameMode(), GameModes::Career);
    EXPECT_EQ(Shown(), "MainMenu");

    // What the next run of the game reads back.
    engine::Preferences::Load(dataDir);
    auto stored = SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetLastUnlockedStage(1), 2);
}

}  // namespace
