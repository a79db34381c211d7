// The low-latency sample pool: ids per pool in load order, the voice limit with stealing, starts
// at the next block past the mixer, and the memory of unloaded samples.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/platform/sound_pool.h"
#include "engine/resources/resources.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::Log;
using engine::LogLevel;
using engine::SAMPLE_RATE;
using engine::platform::SoundPool;

namespace {

// Fixture for pools that load from a folder of generated WAV files. A sample of one constant value
// makes the mix easy to check: the output at a frame is the sum of value times volume over the
// voices playing then.
class SoundPoolTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The base SetUp has to run first because dataDir is used here, and the folder has to
        // exist before WriteSample, since sf_open creates a file but not its parent folders.
        std::filesystem::create_directories(dataDir / "Sounds");
        engine::Resources::SetRoots({dataDir});
    }
    // A float WAV of `seconds` holding one constant value, as Sounds/<name>.wav.
    void WriteSample(const char* name, float value, double seconds) {
        SF_INFO info{};
        info.samplerate = SAMPLE_RATE;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        const auto file = dataDir / "Sounds" / (std::string(name) + ".wav");
        SNDFILE* out = sf_open(file.string().c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr);
        // With one channel a frame is one float, so the vector's size is also the frame count
        // passed to sf_writef_float. The cast drops a fraction of a frame.
        std::vector<float> samples(static_cast<size_t>(seconds * SAMPLE_RATE), value);
        sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(out);
    }
};

TEST_F(SoundPoolTest, PoolsGivenTheSameLoadsHandOutTheSameIds) {
    WriteSample("Kick", 0.5f, 0.1);
    WriteSample("HiHat", 0.5f, 0.1);
    SoundPool first;
    SoundPool second;
    // Both pools run the same loads while both are alive. A counter shared between pools would
    // give the second one 5 as its first id, not 1.
    for (SoundPool* pool : {&first, &second}) {
        EXPECT_EQ(pool->Load("Sounds/Kick"), 1);
        EXPECT_EQ(pool->Load("Sounds/Missing"), 2);  // a failed load uses up its id too
        EXPECT_EQ(pool->Load("Sounds/HiHat.wav"), 3);
        EXPECT_EQ(pool->Load("Sounds/Kick"), 4);  // loading again gives a new id
        EXPECT_FALSE(pool->IsLoaded(2));
    }
    // One error from each pool's failed load.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Missing"), 2);
    EXPECT_EQ(first.maxStreams(), 50);
}

TEST_F(SoundPoolTest, TheFiftyFirstVoiceStealsTheOldest) {
    WriteSample("Loud", 0.5f, 2.0);
    WriteSample("Soft", 0.001f, 2.0);
    SoundPool pool;
    const int loud = pool.Load("Sounds/Loud");
    const int soft = pool.Load("Sounds/Soft");
    const engine::VoiceHandle oldest = pool.Play(loud, 1.0f);
    // One loud voice and 49 soft ones make exactly 50, the limit, so nothing is stolen yet. The
    // sum is 0.5 + 0.049 = 0.549.
    for (int i = 0; i < 49; ++i) pool.Play(soft, 1.0f);
    driver.Step();
    EXPECT_EQ(pool.playingVoices(), 50);
    EXPECT_NEAR(Left(Now() - 1), 0.5f + 49 * 0.001f, 1e-5f);

    // The mix tells which voice went: without the loud one, 50 soft voices sum to 0.050, while
    // stealing a soft one would leave 0.549. The samples last two seconds, so none of them ends by
    // itself here.
    pool.Play(soft, 1.0f);
    driver.Step();
    EXPECT_EQ(pool.playingVoices(), 50);
    EXPECT_FALSE(audio->voices().IsCurrent(oldest));
    EXPECT_NEAR(Left(Now() - 1), 50 * 0.001f, 1e-5f);
}

TEST_F(SoundPoolTest, PlayStartsAtTheNextBlockAtItsOwnVolumePastTheMixer) {
    WriteSample("Snare", 0.8f, 0.5);
    SoundPool pool;
    const int id = pool.Load("Sounds/Snare");
    auto& mixer = engine::AudioMixer::Main();
    // Both volumes are turned far down, so a voice routed through the mixer would be next to
    // silent. The 0.4 expected below is the sample's 0.8 times the play volume 0.5 and nothing
    // else.
    mixer.SetFloat("MasterVolume", -80.0f);
    mixer.SetFloat("DrumsVolume", -80.0f);
    driver.Step();

    // Read before Play: this is the first frame of the block that the next step mixes.
    const int64_t nextBlock = Now();
    const engine::VoiceHandle voice = pool.Play(id, 0.5f);
    driver.Step();
    EXPECT_EQ(FirstSounding(nextBlock), nextBlock);
    EXPECT_EQ(audio->voices().StartedFrame(voice), nextBlock);
    EXPECT_FLOAT_EQ(Left(nextBlock), 0.4f);

    // The sample lasts half a second, so one second ends the first voice and whatever sounds after
    // silentFrom could come only from the silent play.
    driver.RunSeconds(1.0);
    const int64_t silentFrom = Now();
    EXPECT_TRUE(pool.Play(id, 0.0f).valid()) << "a silent play is still a play";
    driver.Step();
    EXPECT_EQ(FirstSounding(silentFrom), -1);
}

TEST_F(SoundPoolTest, AnUnloadedSampleIsFreedOnceItsLastVoiceEnds) {
    WriteSample("Laugh", 0.5f, 0.5);
    SoundPool pool;
    const int id = pool.Load("Sounds/Laugh");
    // A weak pointer watches the samples without keeping them alive. This relies on Load returning
    // the clip the pool already holds; a separate copy would expire at once and fail the first
    // check below.
    std::weak_ptr<engine::AudioClip> samples = engine::AudioClip::Load("Sounds/Laugh");
    pool.Play(id, 1.0f);
    driver.Step();
    pool.Unload(id);
    driver.Step();
    EXPECT_FALSE(samples.expired()) << "a voice still reads it";
    // Longer than the half-second sample, so the voice has ended and let go of the clip.
    driver.RunSeconds(0.6);
    EXPECT_TRUE(samples.expired());

    // Cleared so that the count covers just the play of the unloaded id.
    Log::Clear();
    EXPECT_FALSE(pool.Play(id, 1.0f).valid());
    EXPECT_EQ(Log::Count(LogLevel::Warning, "no sample"), 1);
}

}  // namespace
