// The audio manager and the ring of note sources: one manager for the whole run, the named sources
// on their groups, the volume parameters, and the ring's order.
#include "src/audio/audio_manager.h"

#include <cmath>
#include <filesystem>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "src/audio/audio_source_pool.h"
#include "src/chart/midi_player.h"
#include "src/chart/notes_controller.h"
#include "src/core/constants.h"
#include "tests/src/core/game_test.h"

class AudioManagerTest : public GameTest {};

TEST_F(AudioManagerTest, InstanceMakesOneManagerThatSurvivesSceneLoads) {
    AudioManager* first = AudioManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name, "AudioManager");
    EXPECT_EQ(engine::FindObjectsOfType<AudioManager>().size(), 1u);
    engine::SceneManager::Register("Empty", -1, [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Empty");
    driver.Step();
    EXPECT_EQ(AudioManager::Instance(), first);
}

TEST_F(AudioManagerTest, NamedSourcesPlayOnTheirGroups) {
    AudioManager* manager = AudioManager::Instance();
    EXPECT_EQ(manager->GetAudioSource(AudioSourceNames::Music)->outputAudioMixerGroup,
              manager->GetAudioMixerGroup(AudioMixerGroupsNames::Music));
    EXPECT_EQ(manager->GetAudioSource(AudioSourceNames::Effects)->outputAudioMixerGroup,
              manager->GetAudioMixerGroup(AudioMixerGroupsNames::Effects));
    EXPECT_NE(manager->GetAudioMixerGroup(AudioMixerGroupsNames::Drums), nullptr);
    EXPECT_EQ(manager->GetAudioMixerGroup(AudioMixerGroupsNames::NONE), nullptr);
}

TEST_F(AudioManagerTest, VolumeSettingsReachTheMixerInDecibels) {
    struct Case {
        float setting;
        float decibels;
    };
    // The lowest audible level is -15 dB; 0 is silence.
    const Case cases[] = {{0.0f, -80.0f}, {0.2f, -12.0f}, {0.5f, -7.5f}, {1.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GameManager::VolumeToDecibels(c.setting), c.decibels) << c.setting;

    manager()->settings.SetValue(SettingsValuesNames::DrumsVolume, 0.5f);
    float value = 1.0f;
    ASSERT_TRUE(
        AudioManager::Instance()->AudioMixerGetParameterValue(AudioManager::AudioMixerParameters::DrumsVolume, value));
    EXPECT_FLOAT_EQ(value, -7.5f);
    manager()->settings.SetValue(SettingsValuesNames::AudioVolume, 0.0f);
    ASSERT_TRUE(
        AudioManager::Instance()->AudioMixerGetParameterValue(AudioManager::AudioMixerParameters::MusicVolume, value));
    EXPECT_FLOAT_EQ(value, -80.0f);
}

TEST_F(AudioManagerTest, AParameterThatCannotBeSetIsReportedNotThrown) {
    AudioManager* manager = AudioManager::Instance();
    manager->audioMixer = nullptr;
    EXPECT_FALSE(manager->AudioMixerSetParameter(AudioManager::AudioMixerParameters::MasterVolume, -3.0f));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning,
                                 "Exposed parameter was not found or snapshots are currently being edited."),
              1);
}

TEST_F(AudioManagerTest, ThePoolIsARingOnTheDrumsGroup) {
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<AudioSourcePool>();
    pool->initPoolSize = 4;
    driver.Step();
    std::vector<engine::AudioSource*> handed;
    for (int k = 0; k < 6; ++k) handed.push_back(pool->PoolAudioSource());
    EXPECT_EQ(handed[4], handed[0]) << "the fifth request returns the first source again";
    EXPECT_EQ(handed[5], handed[1]);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(handed[k]->outputAudioMixerGroup,
                  AudioManager::Instance()->GetAudioMixerGroup(AudioMixerGroupsNames::Drums));
    }
}

TEST(AudioManagerHelpers, PitchAndKeyNames) {
    EXPECT_FLOAT_EQ(PitchConverter::SemitoneToPitch(12), std::pow(1.05946f, 12.0f));
    EXPECT_FLOAT_EQ(PitchConverter::SemitoneToPitch(-0.5f), std::pow(1.05946f, -0.5f));
    EXPECT_EQ(Midi::getKeyType(60), "C5");
    EXPECT_EQ(Midi::getKeyType(61), "Ch5");
    EXPECT_EQ(Midi::getKeyType(127), "G10");
    EXPECT_EQ(Midi::getKeyType(128), "fail");
    EXPECT_EQ(Midi::getKeyType(-1), "fail");
}

TEST_F(AudioManagerTest, TheNoteRingNeverHandsOutASourceStillWaitingToSoundInAnyGameChart) {
    const int ring = manager()->audioSourcePool->initPoolSize;
    int charts = 0;
    for (int level = 1; level <= 5; ++level) {
        for (const char* prefix : {"E_Lvl", "Lvl"}) {
            const std::string name = engine::Log::Cat(prefix, level, "_", Constants::SongNames::OfLevel(level), ".mid");
            auto bytes = engine::ReadFileBytes(std::filesystem::path(DRUMFALL_BINARY_DIR) / "resources/Audio" / name,
                                               engine::Resources::MAX_FILE_BYTES);
            if (!bytes) continue;
            ++charts;
            MidiPlayer* player = manager()->midiPlayer;
            ASSERT_TRUE(player->LoadChart(*bytes, name));
            player->initNotesQueue();
            // Notes take the next source of the ring as they are scheduled, 1 s before they are due,
            // in chart order.
            std::vector<double> due;
            for (const auto& drum : player->drumList) {
                if (!drum->IsStageMarker()) due.push_back(drum->EndTime);
            }
            for (size_t k = static_cast<size_t>(ring); k < due.size(); ++k) {
                const double handedOut = due[k] - NotesController::SCHEDULE_AHEAD;
                const double previousUser = due[k - static_cast<size_t>(ring)];
                ASSERT_LT(previousUser, handedOut)
                    << name << ": note " << k << " takes a source still waiting to sound";
                // And the previous sample has had a second to ring out.
                EXPECT_LE(previousUser + 1.0, handedOut) << name << ": note " << k;
            }
        }
    }
    if (charts == 0) GTEST_SKIP() << "the game charts are not built (target drumfall_content)";
    EXPECT_EQ(charts, 10);
}
