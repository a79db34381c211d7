// The audio manager's sound library, which the game itself does not use: groups of named clips
// loaded from packaged folders, with their warnings for a bad name, a missing template and a
// group loaded twice.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "src/audio/audio_manager.h"
#include "tests/src/core/game_test.h"
#include "tests/support/wav_file.h"

namespace {

// A 16-bit mono WAV of a few samples, enough for the clip decoder.
void WriteWav(const std::filesystem::path& file) { WriteMonoWav(file, {0, 8000, -8000, 0}); }

class SoundLibraryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const auto folder = dataDir / "resources" / "Audio" / "Metronome";
        std::filesystem::create_directories(folder);
        WriteWav(folder / "CowBell.wav");
        WriteWav(folder / "Wood.wav");
        WriteWav(folder / "Tambourine.wav");
        engine::Resources::SetRoots({dataDir / "resources"});
    }
};

}  // namespace

TEST_F(SoundLibraryTest, AFolderBecomesAGroupOfItsCorrectlyNamedClips) {
    AudioManager* manager = AudioManager::Instance();
    manager->LoadAudioSourceGroup("Audio/Metronome", AudioSoundsGroupNames::MetronomSoundGroup);
    EXPECT_TRUE(manager->IsAudioSourceGroupLoaded(AudioSoundsGroupNames::MetronomSoundGroup));
    EXPECT_NE(manager->GetAudioClip(SoundNames::CowBell), nullptr);
    EXPECT_NE(manager->GetAudioClip(SoundNames::Wood), nullptr);
    EXPECT_EQ(manager->GetAudioClip(SoundNames::ClassMet), nullptr);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "Incorrect sound name: Tambourine"), 1);

    manager->LoadAudioSourceGroup("Audio/Metronome", AudioSoundsGroupNames::MetronomSoundGroup);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning,
                                 "AudioSourceGroup:MetronomSoundGroup which you're trying to load is already loaded"),
              1);

    manager->UnloadAudioSourceGroup(AudioSoundsGroupNames::MetronomSoundGroup, true);
    EXPECT_FALSE(manager->IsAudioSourceGroupLoaded(AudioSoundsGroupNames::MetronomSoundGroup));
    EXPECT_EQ(manager->GetAudioClip(SoundNames::CowBell), nullptr);
}

TEST_F(SoundLibraryTest, AMissingGroupTemplateIsReportedAndNothingLoads) {
    AudioManager* manager = AudioManager::Instance();
    manager->LoadAudioSourceGroup(AudioSoundsGroupNames::GameGroup, false);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "Resource: Audio/AudioSourceGroups/GameGroup not found."),
              1);
    EXPECT_FALSE(manager->IsAudioSourceGroupLoaded(AudioSoundsGroupNames::GameGroup));
}
