// The low-latency sample player: three players loaded alike, played on the first, unloaded
// together, at the volume of the settings read at each play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "src/input/audio_center.h"
#include "src/input/native_player.h"
#include "tests/src/core/game_test.h"
#include "tests/support/wav_file.h"

namespace {

// A short 16-bit mono WAV at full scale, stored under the name the player asks for (the decoder
// goes by the content, not the extension).
void WriteSample(const std::filesystem::path& file) { WriteMonoWav(file, std::vector<int16_t>(480, 20000)); }

// The three sample players are static members of AudioCenter and so outlive a single game. SetUp
// and TearDown both release them, which keeps loaded samples and playing voices of one test out of
// the next. The NativePlayer under test comes with the game manager's object and is not created or
// freed here.
class NativePlayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const auto root = dataDir / "resources";
        for (const char* name : {"Kick", "SnareDrum", "CatSound"})
            WriteSample(root / "Resources/Sounds" / (std::string(name) + ".mp3"));
        // The test's own directory is the one resource root, so the three samples written above
        // are the sounds that can be found.
        engine::Resources::SetRoots({root});
        AudioCenter::Release();
        player = manager()->GetComponent<NativePlayer>();  // the application state carries it
    }
    void TearDown() override {
        AudioCenter::Release();
        GameTest::TearDown();
    }

    // Takes absolute values, since a wave may peak below zero, and gives 0 for an empty capture.
    float Peak() const {
        float peak = 0.0f;
        for (float s : audio->capture()) peak = std::max(peak, std::fabs(s));
        return peak;
    }

    NativePlayer* player = nullptr;
};

TEST_F(NativePlayerTest, EverySampleGoesIntoAllThreePlayersUnderOneId) {
    const int kick = player->LoadSound("Kick");
    const int snare = player->LoadSound("SnareDrum");
    // The list keeps the ids in loading order; UnLoadAllSounds empties it.
    EXPECT_EQ(player->soundsList, (std::vector<int>{kick, snare}));
    for (auto* pool : {AudioCenter::soundObj.get(), AudioCenter::soundObj2.get(), AudioCenter::soundObj3.get()}) {
        EXPECT_TRUE(pool->IsLoaded(kick));
        EXPECT_TRUE(pool->IsLoaded(snare));
    }
    player->PlayDrumSound(snare);
    EXPECT_EQ(AudioCenter::soundObj->playingVoices(), 1) << "played on the first player";
    EXPECT_EQ(AudioCenter::soundObj2->playingVoices(), 0);
    EXPECT_EQ(AudioCenter::soundObj3->playingVoices(), 0);
}

TEST_F(NativePlayerTest, UnloadingAllEmptiesTheListAndUnloadsFromEveryPlayer) {
    player->UnLoadAllSounds();  // nothing loaded: nothing to do
    EXPECT_TRUE(player->soundsList.empty());

    const int kick = player->LoadSound("Kick");
    // Loading a name again does not reuse the first id, so both copies have to be unloaded from
    // the three players. Looking samples up by name would leave one behind.
    const int again = player->LoadSound("Kick");
    EXPECT_NE(kick, again) << "the same name twice is two samples";
    player->UnLoadAllSounds();
    EXPECT_TRUE(player->soundsList.empty());
    for (auto* pool : {AudioCenter::soundObj.get(), AudioCenter::soundObj2.get(), AudioCenter::soundObj3.get()}) {
        EXPECT_FALSE(pool->IsLoaded(kick));
        EXPECT_FALSE(pool->IsLoaded(again));
    }
}

TEST_F(NativePlayerTest, EachPlayReadsItsVolumeSettingSoZeroPlaysSilently) {
    struct Case {
        SettingsValuesNames setting;
        float volume;
        bool drums;
        bool audible;
    };
    const Case cases[] = {
        {SettingsValuesNames::DrumsVolume, 1.0f, true, true},
        {SettingsValuesNames::DrumsVolume, 0.0f, true, false},
        {SettingsValuesNames::EffectsVolume, 0.0f, false, false},
        {SettingsValuesNames::EffectsVolume, 1.0f, false, true},
    };
    const int kick = player->LoadSound("Kick");
    const int cat = player->LoadSound("CatSound");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.drums ? "drums " : "effects ") << c.volume);
        manager()->settings.SetValue(c.setting, c.volume);
        // A frame passes after the setting changes, and the capture is cleared after that, so the
        // peak belongs to this play alone.
        driver.Step();
        audio->ClearCapture();
        if (c.drums) {
            player->PlayDrumSound(kick);
        } else {
            player->PlayOtherSound(cat);
        }
        // Volume 0 does not skip the play: a voice starts and is mixed silently.
        EXPECT_EQ(AudioCenter::soundObj->playingVoices(), 1) << "the call is made either way";
        driver.Step(3);
        // The samples hold 20000 of 32768, about 0.61 of full scale, so a threshold of 0.1 tells
        // full volume from silence with a wide margin.
        EXPECT_EQ(Peak() > 0.1f, c.audible);
        // A voice still running would make the next case count two instead of one.
        driver.Step(3);  // let the voice end
    }
}

TEST_F(NativePlayerTest, ALaterAudioCenterRemovesItselfAndKeepsTheFirstPlayers) {
    AudioCenter* first = manager()->GetComponent<AudioCenter>();
    ASSERT_EQ(AudioCenter::instance.Get(), first);
    // The address is kept because a second AudioCenter that made new players would drop the
    // samples already loaded into these.
    auto* players = AudioCenter::soundObj.get();
    engine::GameObject::Create("AudioCenter2")->AddComponent<AudioCenter>();  // placed by a scene
    // The extra component is gone after the next frame, so the count below is taken after a step.
    driver.Step();
    EXPECT_EQ(AudioCenter::instance.Get(), first);
    EXPECT_EQ(AudioCenter::soundObj.get(), players);
    EXPECT_EQ(engine::FindObjectsOfType<AudioCenter>().size(), 1u);
}

}  // namespace
