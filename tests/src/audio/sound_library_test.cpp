// The audio manager's sound library, which the game itself does not use: groups of named clips
// loaded from packaged folders, with their warnings for a bad name, a missing template and a
// group loaded twice.
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/resources/resources.h"
#include "src/audio/audio_manager.h"
#include "tests/src/core/game_test.h"

namespace {

// A 16-bit mono WAV of a few samples, enough for the clip decoder.
void WriteWav(const std::filesystem::path& file) {
    const int16_t samples[4] = {0, 8000, -8000, 0};
    const uint32_t dataBytes = sizeof samples;
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    u32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, 48000);
    u32(out, 48000 * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(samples), dataBytes);
}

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
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "Resource: Audio/AudioSourceGroups/GameGroup not found."), 1);
    EXPECT_FALSE(manager->IsAudioSourceGroupLoaded(AudioSoundsGroupNames::GameGroup));
}
