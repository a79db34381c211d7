// The mixer: exposed parameters by name, the starting snapshot, group and master volumes in
// decibels measured in the rendered mix, and the one-block ramp of a change.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::AudioMixer;
using engine::AudioSource;

namespace {

// Plays a constant signal through a mixer group and reads the rendered output, so the level heard
// divided by the clip's value is the gain applied. Parameters are set by name on the shared main
// mixer and take effect when the driver next renders audio. A change is ramped over the first
// block, so tests of a steady level step twice before they read the last frame.
class MixerTest : public AudioTest {
protected:
    AudioSource* PlayConstant(const char* group, float value) {
        auto* source = engine::GameObject::Create("Source")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        // Ten seconds outlast the few steps a test takes, so the clip's end is never mistaken for
        // silence from the mixer.
        source->clip = Constant(10 * engine::SAMPLE_RATE, value);
        source->outputAudioMixerGroup = group ? mixer.FindGroup(group) : nullptr;
        source->Play();
        return source;
    }
    // Now() is the next frame to be rendered, so the newest one heard lies just before it.
    float LastLeft() const { return Left(Now() - 1); }

    AudioMixer& mixer = AudioMixer::Main();
};

TEST_F(MixerTest, ExposedParametersAreFoundByNameOnly) {
    float value = 1.0f;
    EXPECT_FALSE(mixer.SetFloat("MusicVolumes", -3.0f));
    EXPECT_FALSE(mixer.GetFloat("musicvolume", value));
    // NaN is refused without being stored: the loop below still reads 0 for MusicVolume.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));
    for (const char* name : {"MusicVolume", "EffectVolume", "DrumsVolume", "MasterVolume"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(mixer.GetFloat(name, value));
        EXPECT_EQ(value, 0.0f);
        ASSERT_TRUE(mixer.SetFloat(name, -12.0f));
        ASSERT_TRUE(mixer.GetFloat(name, value));
        EXPECT_EQ(value, -12.0f);
    }
    EXPECT_TRUE(mixer.SetFloat("DrumsVolume", -200.0f));
    mixer.GetFloat("DrumsVolume", value);
    // A value below the floor is accepted but clamped, so -200 reads back as SILENT_DB.
    EXPECT_EQ(value, AudioMixer::SILENT_DB);

    // The starting snapshot holds the starting values; a cleared parameter returns to it.
    const auto* snapshot = mixer.FindSnapshot("DefaultString");
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->values().size(), 4u);
    // Still 0 although the loop set the parameter to -12: SetFloat does not write into the
    // snapshot.
    EXPECT_EQ(snapshot->values().at("MusicVolume"), 0.0f);
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    mixer.GetFloat("MusicVolume", value);
    EXPECT_EQ(value, 0.0f);

    for (const char* group : {"Master", "Music", "Effects", "Drums"}) EXPECT_NE(mixer.FindGroup(group), nullptr);
    EXPECT_EQ(mixer.FindGroup("Music")->parent(), mixer.FindGroup("Master"));
}

TEST_F(MixerTest, GroupVolumesScaleTheMixByTheirDecibels) {
    struct Case {
        const char* parameter;
        float decibels;
        float gain;  // expected scale of a source on the Music group
    };
    // The gain is 10^(dB / 20), so -6 dB gives about 0.501 and the 0.5 source is heard at about
    // 0.251. At -80 dB the formula would leave 0.0001, yet the expected gain is exactly 0.
    const Case cases[] = {
        {"MusicVolume", -7.5f, std::pow(10.0f, -7.5f / 20.0f)},
        {"MusicVolume", -12.0f, std::pow(10.0f, -12.0f / 20.0f)},
        {"MusicVolume", -80.0f, 0.0f},
        {"MasterVolume", -6.0f, std::pow(10.0f, -6.0f / 20.0f)},
        {"EffectVolume", -80.0f, 1.0f},  // another group: no effect
    };
    PlayConstant("Music", 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " " << c.decibels);
        // Without the reset the cases would stack: the Master case would be silent, because Music
        // would still be at -80 dB.
        mixer.Reset();
        ASSERT_TRUE(mixer.SetFloat(c.parameter, c.decibels));
        driver.Step(2);
        EXPECT_NEAR(LastLeft(), 0.5f * c.gain, 1e-6f);
    }
    mixer.Reset();
    mixer.SetFloat("MusicVolume", -80.0f);
    driver.Step(2);
    EXPECT_EQ(LastLeft(), 0.0f) << "-80 dB is silence, not a small gain";
}

TEST_F(MixerTest, AChangeRampsOverOneBlock) {
    PlayConstant("Drums", 1.0f);
    // Lets the source reach the output at full level first, so that the ramp starts from 1.
    driver.Step();
    mixer.SetFloat("DrumsVolume", -80.0f);
    const int64_t block = audio->blockFrames();
    const int64_t from = Now();  // the next block ramps
    driver.Step();
    const float first = Left(from);
    const float middle = Left(from + block / 2);
    // For a linear ramp over 256 frames, the first frame would be near 0.996, the middle one near
    // 0.496, the last but one near 0.004 and the last exactly 0.
    EXPECT_GT(first, 0.9f);
    EXPECT_NEAR(middle, 0.5f, 0.01f);
    EXPECT_LT(Left(from + block - 2), 0.01f);
    EXPECT_EQ(Left(from + block - 1), 0.0f);
    EXPECT_EQ(FirstSounding(from + block), -1);
}

TEST_F(MixerTest, SourcesWithoutAGroupBypassTheMixer) {
    PlayConstant(nullptr, 0.5f);
    // Silencing the master would mute a source on any group below it, so an unchanged 0.5 shows
    // that this one is not routed there.
    mixer.SetFloat("MasterVolume", -80.0f);
    driver.Step(2);
    EXPECT_EQ(LastLeft(), 0.5f);
}

}  // namespace
