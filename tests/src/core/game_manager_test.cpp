// GameManager: the three records loaded when the application state is made, settings stored on
// every change, the volumes reaching the mixer, the texture quality, scenes by level and what
// returning to the main menu frees.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/options.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/resources/preferences.h"
#include "src/audio/audio_manager.h"
#include "src/chart/midi_player.h"
#include "src/input/native_player.h"
#include "src/persistence/serialization_extensions.h"
#include "src/scenes/scene_registry.h"
#include "tests/src/chart/chart_maker.h"
#include "tests/src/persistence/persistence_fixture.h"

using engine::Preferences;
using engine::SceneManager;

namespace {

// Drives GameManager through the preferences store and checks what comes out at the other end: the
// records it holds, the text on disk, the mixer parameters, the texture choice and the active
// scene. Most tests put records in the store first and then call manager(), because loading
// happens when the manager is made and a later change to the store would not be seen. Calling
// World::Reset() before manager() stands for a new run of the game. The second fixture adds a
// registry of empty scenes, so that scene changes can be tested without any level content.
class GameManagerTest : public PersistenceTest {
protected:
    // The store as it is on disk.
    void ReloadStore() {
        // The values in memory are dropped first, so what a test reads afterwards comes from the
        // file under dataDir and not from a value that was set but never written.
        Preferences::DeleteAll();
        Preferences::Load(dataDir);
    }
    float Parameter(AudioManager::AudioMixerParameters parameter) {
        // The start value lies far outside the -80 to 0 dB the tests expect. The check below does
        // not stop the test, so if the mixer leaves the value untouched, the caller's comparison
        // fails too.
        float value = 1234.0f;
        EXPECT_TRUE(AudioManager::Instance()->AudioMixerGetParameterValue(parameter, value));
        return value;
    }
};

TEST_F(GameManagerTest, StoredRecordsAreLoadedWhenTheApplicationStateIsMade) {
    SaveGame save;
    save.ResetSettings();
    save.UnlockNextStage(1);
    // Each of the three records gets a value set by hand, so a manager that ignored the store and
    // used fresh records would fail the comparisons.
    save.GetStageObject(1, 1).HighScore = 4321;
    PlayerGameState state;
    state.failedStagesCount = 7;
    Settings settings;
    settings.ResetSettings();
    settings.SetValue(SettingsValuesNames::Vibrations, true);
    SerializationExtensions::SaveToPreferences(save, SaveGame::KEY);
    SerializationExtensions::SaveToPreferences(state, PlayerGameState::KEY);
    SerializationExtensions::SaveToPreferences(settings, Settings::KEY);

    // This is the test's first call to manager(), and it has to come after the three saves: the
    // records are read while the manager is being made.
    EXPECT_EQ(manager()->saveGame, save);
    EXPECT_EQ(manager()->playerGameState, state);
    EXPECT_EQ(manager()->settings, settings);
}

TEST_F(GameManagerTest, AFirstStartWritesTheStoreOnceWithEveryDefaultSet) {
    manager();
    // Three frames give a second write time to show up. A count of 1 then means the defaults went
    // out together, not one write per setting, and that later frames wrote nothing more.
    driver.Step(3);
    EXPECT_EQ(Preferences::writesDone(), 1);
    ReloadStore();
    auto stored = SerializationExtensions::XmlDeserializeFromString<Settings>(Preferences::GetString(Settings::KEY));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, manager()->settings);
}

TEST_F(GameManagerTest, ABrokenRecordIsKeptAsideAndAFreshOneUsedUntilItsFirstSave) {
    const char* broken = "<SaveGame><normalLevelsValues>";  // cut short
    for (const char* key : {Settings::KEY, SaveGame::KEY, PlayerGameState::KEY}) {
        SCOPED_TRACE(key);
        // Removes the previous round's record and its ".broken" copy, so each round has one
        // damaged key while the other two are absent. The same expectations therefore cover both a
        // damaged and a missing record.
        Preferences::DeleteAll();
        Preferences::SetString(key, broken);
        // Without the reset, manager() would hand back the instance that loaded its records in the
        // round before, and the new broken text would never be read.
        engine::World::Reset();  // a new run
        GameManager* fresh = manager();
        EXPECT_EQ(fresh->saveGame, SaveGame());
        EXPECT_EQ(fresh->playerGameState, PlayerGameState());
        // No frame is stepped in this test, and the settings still hold no values at all. Code
        // that reads values straight after loading has to allow for the empty optional.
        EXPECT_FALSE(fresh->settings.values.has_value());
        // The unreadable text is copied to the key with ".broken" appended, so it survives when
        // the next save overwrites the record itself.
        EXPECT_EQ(Preferences::GetString(std::string(key) + ".broken"), broken);
        EXPECT_EQ(Preferences::GetString(key), broken) << "nothing is written back until the next save";
    }
}

TEST_F(GameManagerTest, AFirstLaunchStoresNoProgressAndEveryLaterSettingsChangeAtOnce) {
    manager();
    driver.Step();
    ReloadStore();
    // The manager already holds both progress records in memory, but having them must not put them
    // in the store. Only the settings are written on a first launch.
    EXPECT_FALSE(Preferences::HasKey(SaveGame::KEY));
    EXPECT_FALSE(Preferences::HasKey(PlayerGameState::KEY));

    manager()->settings.SetValue(SettingsValuesNames::Vibrations, true);
    // No frame is stepped between the change and the reload, so the value can be on disk only if
    // SetValue itself led to the write.
    ReloadStore();
    const auto stored = SerializationExtensions::LoadFromPreferences<Settings>(Settings::KEY);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, manager()->settings);
    EXPECT_TRUE(Settings(*stored).GetBoolValue(SettingsValuesNames::Vibrations));
}

TEST_F(GameManagerTest, EachVolumeSettingDrivesItsOwnMixerParameterInDecibels) {
    using P = AudioManager::AudioMixerParameters;
    // The volumes above 0 fit 15 * v - 15: 0.5 gives -7.5, 0.2 gives -12 and 1 gives 0. Zero is a
    // case of its own, at -80 where the formula would give -15. Clamping comes first, so "3"
    // counts as 1 and gives 0, and "-0.5" counts as 0 and gives -80.
    struct Case {
        const char* stored;
        float decibels;
    };
    // What the mixer gets for a stored volume, at start. Values outside 0 to 1 come only from a
    // damaged record: they are held to the slider's range, never above 0 dB.
    const Case cases[] = {{"0", -80.0f}, {"0.5", -7.5f}, {"1", 0.0f}, {"0.2", -12.0f}, {"3", 0.0f}, {"-0.5", -80.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings settings;
        settings.ResetSettings();
        // The text goes straight into the list of values, past SetValue, which is how a damaged
        // volume such as "3" gets into the record.
        settings.values->at(static_cast<size_t>(SettingsValuesNames::DrumsVolume)) = c.stored;
        SerializationExtensions::SaveToPreferences(settings, Settings::KEY);
        // Forces the next manager() call to load the record just stored. The mixer is read only
        // after one more frame has run.
        engine::World::Reset();
        manager();
        driver.Step();
        EXPECT_FLOAT_EQ(Parameter(P::DrumsVolume), c.decibels);
    }

    // Each setting reaches its own parameter when it changes.
    manager()->settings.SetValue(SettingsValuesNames::DrumsVolume, 0.2f);
    manager()->settings.SetValue(SettingsValuesNames::EffectsVolume, 0.6f);
    manager()->settings.SetValue(SettingsValuesNames::AudioVolume, 0.0f);
    // The three volumes differ, so a setting wired to another's parameter would show up here.
    // Nothing is stepped before reading: a change made while running reaches the mixer at once.
    EXPECT_FLOAT_EQ(Parameter(P::DrumsVolume), -12.0f);
    EXPECT_FLOAT_EQ(Parameter(P::EffectVolume), -6.0f);
    EXPECT_FLOAT_EQ(Parameter(P::MusicVolume), -80.0f);
}

TEST_F(GameManagerTest, TexturesRunAtHalfResolutionOnNarrowScreensAndDevicesBelow700MB) {
    // The rows pin both limits: a width of 1200 is still narrow and 1280 is not, while 699 MB is
    // low and 700 is not. Either condition alone is enough, so a 1920 pixel screen with 512 MB
    // also gets half resolution.
    struct Case {
        int width;
        std::optional<long long> megabytes;
        bool low, half;
    };
    const Case cases[] = {
        {1280, 4096, false, false},
        {1200, 4096, false, true},
        {800, 4096, false, true},
        {1920, 512, true, true},
        {1920, 699, true, true},
        {1920, 700, false, false},
        {1920, std::nullopt, false, false},  // unknown memory: full quality
    };
    for (const Case& c : cases) {
        const bool low = GameManager::IsLowMemory(c.megabytes);
        EXPECT_EQ(low, c.low) << c.megabytes.value_or(-1) << " MB";
        EXPECT_EQ(GameManager::UseHalfResolutionTextures(c.width, low), c.half) << c.width << " px";
    }

    EXPECT_EQ(GameManager::MemTotalMegabytes("MemTotal:         524288 kB\nMemFree: 1 kB\n"), 512);
    // The division by 1024 drops the fraction: 716799 kB is just under 700 MB and gives 699, which
    // counts as low memory. Rounding to the nearest would give 700 and full quality. The line is
    // also found when it is not the first.
    EXPECT_EQ(GameManager::MemTotalMegabytes("MemFree:  1000 kB\nMemTotal:  716799 kB\n"), 699);
    // A missing line, a value that is not a number and a unit other than kB all give no result,
    // which IsLowMemory treats as enough memory.
    EXPECT_EQ(GameManager::MemTotalMegabytes("MemFree: 1000 kB\n"), std::nullopt);
    EXPECT_EQ(GameManager::MemTotalMegabytes("MemTotal: lots\n"), std::nullopt);
    EXPECT_EQ(GameManager::MemTotalMegabytes("MemTotal: 524288 pages\n"), std::nullopt);

    // This machine and its view.
    GameManager* made = manager();
    // The memory and view width of the machine running the test are not known here, so the
    // manager's choices are compared with the same static functions applied to the real values.
    EXPECT_EQ(made->LowMemory(), GameManager::IsLowMemory(GameManager::SystemMemoryMegabytes()));
    EXPECT_EQ(engine::RenderSystem::HalfResolutionTextures(),
              GameManager::UseHalfResolutionTextures(engine::Camera::MainView().pixelWidth, made->LowMemory()));
}

// Swaps the registered scenes for empty ones that keep the names the manager loads by, so a load
// changes the active scene and builds nothing.
class GameManagerScenesTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        SceneManager::ClearRegistry();
        SceneManager::Register("MainMenuScene", 1, [](engine::Scene&) {});
        // The order matters: the names get the numbers 2 to 6 in turn, so Level3Party has 3 and
        // Level2Club has 4, against the digits in their names.
        const char* levels[] = {"Level1Garage", "Level3Party", "Level2Club", "Level4Techno", "Level5Ibiza"};
        for (int k = 0; k < 5; ++k) SceneManager::Register(levels[k], 2 + k, [](engine::Scene&) {});
        SceneManager::Register("ScoresScene", 7, [](engine::Scene&) {});
    }
    void TearDown() override {
        SceneManager::ClearRegistry();
        // The registry outlives a single test, so the game's own scenes are put back for the tests
        // that run after this one.
        SceneRegistry::RegisterAll(engine::Options{});
        GameManagerTest::TearDown();
    }
    // LoadScene only requests the change. The frame stepped after it carries it out, and only then
    // is the active scene's name worth reading.
    std::string Load(const char* scene) {
        SceneManager::LoadScene(scene);
        driver.Step();
        return SceneManager::GetActiveScene().name;
    }
};

TEST_F(GameManagerScenesTest, EachLevelLoadsItsOwnSceneAndOnlyLevelScenesCount) {
    // Indexed by level - 1. Level 2 opens Level3Party and level 3 opens Level2Club, so a scene
    // can't be worked out from the digit in its name.
    const char* expected[] = {"Level1Garage", "Level3Party", "Level2Club", "Level4Techno", "Level5Ibiza"};
    for (int level = 1; level <= 5; ++level) {
        controller()->SetCurrentLvl(level);
        manager()->LoadLevel();
        driver.Step();
        EXPECT_EQ(SceneManager::GetActiveScene().name, expected[level - 1]);
        EXPECT_TRUE(manager()->InLevelsScenes()) << expected[level - 1];
    }
    for (int level : {0, 6}) {
        controller()->SetCurrentLvl(level);
        manager()->LoadLevel();
        // Asked before any frame is stepped, while a requested load would still be waiting. Levels
        // just outside 1 to 5 must request nothing.
        EXPECT_FALSE(SceneManager::HasPendingLoad()) << "level " << level;
    }
    manager()->LoadMainMenu();
    driver.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenuScene");
    EXPECT_FALSE(manager()->InLevelsScenes());
    EXPECT_EQ(Load("ScoresScene"), "ScoresScene");
    EXPECT_FALSE(manager()->InLevelsScenes());
}

TEST_F(GameManagerScenesTest, ReturningToTheMainMenuFreesTheLevelsSamplesAndChart) {
    ChartMaker chart;
    chart.Note(2.0, 36, 2.1).Note(3.0, 37, 3.1);
    MidiPlayer* player = manager()->midiPlayer;
    ASSERT_TRUE(player->LoadChart(chart.Bytes(), "test chart"));
    // The sound ids are set directly, with no sample loaded, because the test only looks at
    // whether the list is emptied.
    manager()->nativePlayer->soundsList = {0, 1};

    Load("Level2Club");
    EXPECT_TRUE(player->IsChartLoaded()) << "another scene keeps them";
    EXPECT_EQ(manager()->nativePlayer->soundsList.size(), 2u);

    Load("MainMenuScene");
    // The pointer taken before both scene changes is still used here: returning to the menu
    // empties the player but does not replace it.
    EXPECT_FALSE(player->IsChartLoaded());
    EXPECT_TRUE(manager()->nativePlayer->soundsList.empty());
}

}  // namespace
