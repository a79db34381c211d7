// GameController: the end state, what follows a lost or won stage (rescue offer, saved best,
// unlocks, achievement progress, the leaderboard post), the stage unlock after a finished stage
// (demo included), the boos' spacing, and the start, pause and reset of a stage.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/analytics_service.h"
#include "engine/platform/platform_services.h"
#include "engine/resources/preferences.h"
#include "src/audio/audio_manager.h"
#include "src/persistence/game_platform.h"
#include "src/persistence/game_services_constants.h"
#include "src/persistence/serialization_extensions.h"
#include "src/scoring/bonuses_controller.h"
#include "tests/src/chart/level_fixture.h"
#include "tests/src/persistence/persistence_fixture.h"

using engine::Log;
using engine::Preferences;
using engine::platform::PlatformServices;
using C = GameServicesConstants;

namespace {

class FakeAds : public engine::platform::AdsService {
public:
    bool ready = false;
    void Initialize(std::function<void()> onDone, double) override { onDone(); }
    bool IsReady() const override { return ready; }
    void Show(std::function<void(bool)>, std::function<void()> onFailed) override { onFailed(); }
    void ReviewConsent() override {}
    void Tick(double) override {}
};

class RecordingAnalytics : public engine::platform::AnalyticsService {
public:
    std::vector<std::pair<std::string, long long>> events;  // name, "level"
    void RecordEvent(std::string_view name, std::string_view entry, long long value) override {
        EXPECT_EQ(entry, "level");
        events.emplace_back(std::string(name), value);
    }
};

// A level scene for the tests that play (the chart player's own fixture), with the stored records
// in this test's data directory and services that answer as the test says.
class GameControllerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Preferences::Load(dataDir);
        auto games = std::make_unique<FakeGameServices>();
        services = games.get();
        PlatformServices::InstallGames(std::move(games));
        auto adsService = std::make_unique<FakeAds>();
        ads = adsService.get();
        PlatformServices::InstallAds(std::move(adsService));
        auto recorder = std::make_unique<RecordingAnalytics>();
        analytics = recorder.get();
        PlatformServices::InstallAnalytics(std::move(recorder));
        BonusesController::ResetBonuses();
    }
    void TearDown() override {
        BonusesController::ResetBonuses();
        PlatformServices::Reset();
        LevelTest::TearDown();
    }

    // The bookkeeping at the end of a career stage of `level` and `stage`.
    void EndCareerStage(int level, int stage, int score, int misses) {
        controller()->SetGameMode(GameModes::Career);
        controller()->SetCurrentLvl(level);
        controller()->SetCurrentStage(stage);
        ScoreController::score = score;
        ScoreController::misses = misses;
        ScoreController::currentStageObject.HighScore = score;
        ScoreController::currentStageObject.MissesCount = misses;
        controller()->EndGame();
    }
    // The save game as it reached the disk.
    SaveGame StoredSave() {
        Preferences::DeleteAll();
        Preferences::Load(dataDir);
        return SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY).value_or(SaveGame{});
    }
    SaveGame& save() { return manager()->saveGame; }
    PlayerGameState& state() { return manager()->playerGameState; }
    void Answer() { PlatformServices::Tick(1.0 / 60.0); }
    std::vector<std::string> Reports() { return std::exchange(services->progressReports, {}); }
    // Level 4 with a note every 4 s up to 40 s: stage 1 ends at the first marker, 28.2 s in.
    void OpenLevelFour() {
        WriteChart(4, LevelChart(4, 4.0, 40.0));
        OpenLevel(4, 60.0);
    }

    FakeGameServices* services = nullptr;
    FakeAds* ads = nullptr;
    RecordingAnalytics* analytics = nullptr;
};

TEST_F(GameControllerTest, TheEndStateCountsBonusMissesAndOnlyTheLastStageWonFinishesTheGame) {
    struct Case {
        int level, stage, misses, bonusMisses;
        EndGameStates state;
        bool finished;
    };
    const Case cases[] = {
        {1, 1, 4, 0, EndGameStates::WIN, false},   {1, 1, 5, 0, EndGameStates::LOOSE, false},
        {1, 1, 7, 3, EndGameStates::WIN, false},   {1, 1, 8, 3, EndGameStates::LOOSE, false},
        {1, 1, 10, 6, EndGameStates::WIN, false},  {1, 1, 11, 6, EndGameStates::LOOSE, false},
        {5, 5, 0, 0, EndGameStates::WIN, true},    {5, 5, 4, 0, EndGameStates::WIN, true},
        {5, 5, 5, 0, EndGameStates::LOOSE, false}, {4, 5, 0, 0, EndGameStates::WIN, false},
        {5, 4, 0, 0, EndGameStates::WIN, false},
    };
    for (LevelsDifficulty difficulty : {LevelsDifficulty::NORMAL, LevelsDifficulty::HARD}) {
        controller()->SetLevelDifficulty(difficulty);
        for (const Case& c : cases) {
            controller()->SetCurrentLvl(c.level);
            controller()->SetCurrentStage(c.stage);
            ScoreController::misses = c.misses;
            ScoreController::bonusMisses = c.bonusMisses;
            EXPECT_EQ(controller()->EndGameState(), c.state) << c.misses << " misses, " << c.bonusMisses << " bonus";
            EXPECT_EQ(controller()->IsGameFinish(), c.finished) << "level " << c.level << " stage " << c.stage;
        }
    }
}

TEST_F(GameControllerTest, ALostStageCountsAFailedStageAndOffersTheRescueOnlyWithAVideoReady) {
    for (bool videoReady : {false, true}) {
        Log::Clear();
        ads->ready = videoReady;
        const int failedBefore = state().failedStagesCount;
        controller()->SetCurrentLvl(3);
        controller()->SetCurrentStage(2);
        ScoreController::misses = 5;
        controller()->GameOver();

        EXPECT_EQ(state().failedStagesCount, failedBefore + 1) << "counted even when a rescue follows";
        Preferences::Load(dataDir);
        EXPECT_EQ(
            SerializationExtensions::LoadFromPreferences<PlayerGameState>(PlayerGameState::KEY)->failedStagesCount,
            failedBefore + 1);
        EXPECT_EQ(Log::Count("currentLvl: 12"), 1);
        EXPECT_EQ(Log::Count("AskAboutRescue"), videoReady ? 1 : 0);
        // The stage chooser here cannot offer the rescue yet: the stage still ends on the popup.
        EXPECT_EQ(Log::Count("ShowEndGamePopup(score: "), 1);
        EXPECT_TRUE(services->scoreReports.empty()) << "a lost stage posts no score";
    }
    EXPECT_EQ(analytics->events, (std::vector<std::pair<std::string, long long>>{{"gameOver", 3}, {"gameOver", 3}}));
}

TEST_F(GameControllerTest, TheThirtiethLostStageReportsTheSecondStepOnlyWhenTheFirstIsAccepted) {
    state().failedStagesCount = 29;
    controller()->Achievements()[3][0].completed[0] = true;  // accepted earlier in this run
    EndCareerStage(1, 1, 0, 5);
    EXPECT_EQ(Reports(), (std::vector<std::string>{C::achievement_noise_hooligan}));
    Answer();
    EXPECT_TRUE(controller()->Achievements()[3][1].completed[1]);
}

TEST_F(GameControllerTest, AReportRefusedWhileSignedOutIsMadeAgainAfterSigningIn) {
    services->accept = false;
    EndCareerStage(1, 1, 5000, 1);  // 5250 points over a best of 0
    EXPECT_EQ(state().pointsCollectorCount, 5250);
    EXPECT_EQ(Reports(), (std::vector<std::string>{C::achievement_party_boy}));
    Answer();
    EXPECT_FALSE(controller()->Achievements()[1][0].completed[0]);

    services->accept = true;
    GamePlatform::LogIn();
    Answer();
    EXPECT_EQ(Reports(), (std::vector<std::string>{C::achievement_party_boy}));
    Answer();
    EXPECT_TRUE(controller()->Achievements()[1][0].completed[0]);
}

TEST_F(GameControllerTest, AWonStageStoresItsResultOnlyWhenItBeatsTheBest) {
    // Level 1, stage 1, NORMAL, one miss: the only end-of-stage bonus is the level bonus, 250.
    struct Case {
        const char* name;
        int oldBest, score, points, storedBest;
    };
    const Case cases[] = {
        {"beaten by 250", 1000, 1000, 250, 1250},
        {"equalled", 1250, 1000, 0, 1250},
        {"below a fresh 0", 0, -300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save().ResetSettings();
        StageObject& stored = save().GetStageObject(1, 1);
        stored.HighScore = c.oldBest;
        stored.Combo = 900;
        state().pointsCollectorCount = 0;
        ScoreController::ResetAll();
        ScoreController::currentStageObject.PerfectCount = 40;
        ScoreController::currentStageObject.Combo = 12;
        Log::Clear();

        EndCareerStage(1, 1, c.score, 1);

        EXPECT_EQ(state().pointsCollectorCount, c.points);
        const StageObject result = StoredSave().GetStageObject(1, 1);
        EXPECT_EQ(result.HighScore, c.storedBest);
        if (c.points > 0) {
            StageObject expected = ScoreController::currentStageObject;
            expected.IsUnlocked = true;
            EXPECT_EQ(result, expected) << "a new best overwrites every counter, a lower combo too";
        } else {
            EXPECT_EQ(result.Combo, 900) << "the stored result is left as it was";
        }
        // The popup shows the best as it is now.
        EXPECT_EQ(Log::Count(Log::Cat("ShowEndGamePopup(score: ", c.score + 250, ", highScore: ", c.storedBest, ")")),
                  1);
    }
}

TEST_F(GameControllerTest, WinningAFifthStageUnlocksTheNextLevelOnce) {
    struct Case {
        int level;
        bool nextAlreadyUnlocked;
        int levelsProgress;
        int unlockedLevels;
    };
    const Case cases[] = {{2, false, 1, 3}, {2, true, 0, 3}, {5, false, 0, 1}};
    for (const Case& c : cases) {
        save().ResetSettings();
        state().completeLevelsCount = 0;
        if (c.nextAlreadyUnlocked) {
            save().UnlockNextLevel(1);
            save().UnlockNextLevel(c.level);
        } else if (c.level == 2) {
            save().UnlockNextLevel(1);
        }
        ScoreController::ResetAll();
        EndCareerStage(c.level, 5, 3000, 2);
        EXPECT_EQ(state().completeLevelsCount, c.levelsProgress) << "level " << c.level;
        EXPECT_EQ(StoredSave().GetLastUnlockedLevel(), c.unlockedLevels) << "level " << c.level;
    }
}

TEST_F(GameControllerTest, AWonStagePostsTheTotalWhetherOrNotAPlayerIsSignedIn) {
    save().GetStageObject(2, 3).HighScore = 700;  // another stage's best counts towards the total
    for (bool signedIn : {false, true}) {
        Log::Clear();
        services->signedIn = signedIn;
        services->scoreReports.clear();
        save().GetStageObject(1, 1).HighScore = 0;
        ScoreController::ResetAll();
        EndCareerStage(1, 1, 100, 1);  // 350 with the level bonus
        EXPECT_EQ(services->scoreReports, (std::vector<long long>{1050}));
        Answer();
        EXPECT_EQ(Log::Count("Fail to send score"), signedIn ? 0 : 1);
        EXPECT_EQ(Log::Count("Score: 1050 sended"), signedIn ? 1 : 0);
    }
    EXPECT_EQ(analytics->events, (std::vector<std::pair<std::string, long long>>{{"gameWin", 1}, {"gameWin", 1}}));
}

TEST_F(GameControllerTest, OnlyTheLastUnlockedStageOpensTheNextOneAndStageFiveNothing) {
    struct Case {
        int unlocked, stage, expected;
        bool saved;
    };
    const Case cases[] = {{1, 1, 2, true}, {4, 4, 5, true}, {3, 2, 3, false}, {5, 5, 5, false}};
    for (const Case& c : cases) {
        save().ResetSettings();
        for (int k = 1; k < c.unlocked; ++k) save().UnlockNextStage(3);
        Preferences::DeleteKey(SaveGame::KEY);
        controller()->SetCurrentLvl(3);
        controller()->SetCurrentStage(c.stage);
        controller()->UnlockNextStage();
        EXPECT_EQ(save().GetLastUnlockedStage(3), c.expected) << "stage " << c.stage;
        EXPECT_EQ(Preferences::HasKey(SaveGame::KEY), c.saved) << "stage " << c.stage;
    }
}

TEST_F(GameControllerTest, FinishingADemoOfTheLastUnlockedStageUnlocksTheNextAndReturnsToCareer) {
    OpenLevelFour();
    bool ended = false;
    auto token = GameController::OnGameEnded.Subscribe([&] { ended = true; });
    StartStage(1, GameModes::Demo);
    ASSERT_TRUE(driver.RunUntil([&] { return ended; }, 60 * 60));
    EXPECT_EQ(StoredSave().GetLastUnlockedStage(4), 2);
    EXPECT_EQ(controller()->GameMode(), GameModes::Career);
    EXPECT_FALSE(player()->IsPlaying()) << "the stage is cleared for the next start";
    EXPECT_TRUE(services->scoreReports.empty()) << "a demo posts nothing";
}

TEST_F(GameControllerTest, BoosNeverComeCloserThanSevenSecondsNorInAStagesFirstSeven) {
    OpenLevelFour();
    controller()->booSounds = {TestClips::Silence(0.5)};
    driver.RunSeconds(10.0);  // a boo would be allowed at once but for the stage start
    StartStage(1, GameModes::Demo);
    const double start = engine::AudioSettings::dspTime();
    std::vector<double> boos;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        const double before = controller()->lastBooSoundPlay;
        controller()->PlayBooSound();
        if (controller()->lastBooSoundPlay != before) {
            boos.push_back(controller()->lastBooSoundPlay);
            EXPECT_TRUE(AudioManager::Instance()->GetAudioSource(AudioSourceNames::Effects)->isPlaying());
        }
        driver.Step();
    }
    ASSERT_EQ(boos.size(), 4u) << "asked every frame, a boo comes as soon as it may";
    EXPECT_GT(boos[0] - start, Constants::GameModel::BOO_SOUND_INTERVAL);
    for (size_t k = 1; k < boos.size(); ++k) {
        EXPECT_GT(boos[k] - boos[k - 1], Constants::GameModel::BOO_SOUND_INTERVAL);
        EXPECT_LT(boos[k] - boos[k - 1], Constants::GameModel::BOO_SOUND_INTERVAL + 0.05);
    }
}

TEST_F(GameControllerTest, AStartAppliesTheWonBonusAndAResetAfterAPauseLeavesNothingPlayingOrPaused) {
    OpenLevelFour();
    BonusesController::currentBonus = BonusesKind::MoreMisses;
    BonusesController::ChooseBonus();
    controller()->SetCurrentStage(2);
    controller()->StartGame();
    EXPECT_EQ(ScoreController::bonusMisses, Constants::GameModel::SMALL_BONUS_MISSES);
    EXPECT_EQ(analytics->events, (std::vector<std::pair<std::string, long long>>{{"gameStart", 4}}));
    EXPECT_EQ(Log::Count("currentLvl: 17"), 1);
    driver.RunSeconds(3.0);
    ASSERT_TRUE(player()->IsPlaying());

    ScoreController::score = 120;
    controller()->PauseGame();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(controller()->IsGamePaused());
    EXPECT_TRUE(player()->IsPause());

    controller()->ResetGame();
    driver.Step();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(controller()->IsGamePaused());
    EXPECT_FALSE(player()->IsPause());
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_EQ(ScoreController::score, 0);
    EXPECT_EQ(ScoreController::bonusMisses, Constants::GameModel::SMALL_BONUS_MISSES) << "the won bonus applies again";
}

TEST_F(GameControllerTest, MutingFadesASourceToSilenceWithinAFewFramesAndSurvivesItsDestruction) {
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<engine::AudioSource>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<engine::AudioSource>();
    driver.Step();
    controller()->MuteAudioSource(kept);
    controller()->MuteAudioSource(gone);
    controller()->MuteAudioSource(nullptr);
    EXPECT_LT(kept->volume, 1.0f);
    engine::Destroy(gone->gameObject());
    driver.Step(4);
    EXPECT_EQ(kept->volume, 0.0f);
    EXPECT_EQ(controller()->RunningRoutineCount(), 0u);
}

}  // namespace
