// The mapping from device hits to pads: the General MIDI note map, the velocity floor and the
// double-trigger guard, the MIDI message reader they meet in, and the stored device settings.
#include <gtest/gtest.h>

#include "engine/resources/preferences.h"
#include "src/devices/device_settings.h"
#include "src/devices/gm_drum_map.h"
#include "src/devices/hit_filter.h"
#include "src/devices/midi_hit_reader.h"
#include "src/devices/midi_kit_input.h"
#include "tests/support/engine_test.h"

namespace {

TEST(GmDrumMapTest, EachGeneralMidiDrumNoteHasItsPad) {
    struct Case {
        int pad;
        std::vector<int> notes;
    };
    const Case cases[] = {
        {0, {35, 36}},         {1, {37, 38, 40}},
        {2, {42, 44, 46}},     {3, {41, 43, 45, 47, 48, 50}},
        {4, {49, 52, 55, 57}}, {5, {51, 53, 59, 0, 34, 39, 54, 60, 81, 127}},  // the rides and everything else
    };
    const GmDrumMap map;
    for (const Case& c : cases) {
        for (int note : c.notes) EXPECT_EQ(map.PadOf(note), c.pad) << "note " << note;
    }
    EXPECT_EQ(map.PadOf(-1), -1);
    EXPECT_EQ(map.PadOf(128), -1);
    for (int pad = 0; pad < PAD_COUNT; ++pad) EXPECT_EQ(map.PadOf(GmDrumMap::DefaultNoteOf(pad)), pad);
}

TEST(GmDrumMapTest, ALearnedNoteIsKeptInTheTextAndABrokenTextChangesNothing) {
    GmDrumMap map;
    EXPECT_TRUE(map.Set(60, 3));
    EXPECT_FALSE(map.Set(60, 6));
    EXPECT_FALSE(map.Set(128, 0));
    GmDrumMap read;
    ASSERT_TRUE(read.FromText(map.ToText()));
    EXPECT_EQ(read.PadOf(60), 3);
    for (const std::string& bad :
         {std::string(), std::string(127, '0'), std::string(128, '6'), std::string(129, '0')}) {
        EXPECT_FALSE(read.FromText(bad)) << bad.size();
    }
    EXPECT_EQ(read.PadOf(60), 3);
}

TEST(HitFilterTest, TheVelocityFloorAndEachPadsGuardDropNoise) {
    struct Case {
        int pad;
        int velocity;
        double ms;
        bool accepted;
        const char* why;
    };
    // Floor 8, guard 30 ms.
    const Case cases[] = {
        {1, 7, 0.0, false, "below the floor"},
        {1, 8, 0.0, true, "at the floor"},
        {1, 127, 29.9, false, "a double inside the guard"},
        {2, 100, 10.0, true, "another pad has its own guard"},
        {1, 100, 30.0, true, "the guard has passed"},
        {1, 3, 100.0, false, "soft crosstalk"},
        {1, 100, 61.0, true, "a dropped hit starts no guard"},
        {1, 100, 20.0, true, "the clock went back: a fresh start"},
        {6, 100, 500.0, false, "no such pad"},
    };
    HitFilter filter;
    for (const Case& c : cases) EXPECT_EQ(filter.Accept(c.pad, c.velocity, c.ms / 1000.0), c.accepted) << c.why;
    filter.Reset();
    EXPECT_TRUE(filter.Accept(1, 100, 0.021));
}

TEST(MidiHitReaderTest, OnlyNoteOnsWithAVelocityStrikeAPad) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        int pad;  // -1: no hit
    };
    const Case cases[] = {
        {{0x99, 38, 100}, 1},   // snare on the drum channel
        {{0x90, 36, 100}, 0},   // any channel plays
        {{0x99, 42, 0}, -1},    // velocity 0 ends a note
        {{0x89, 38, 100}, -1},  // note-off
        {{0xB9, 4, 90}, -1},    // hi-hat pedal controller
        {{0x99, 38}, -1},       // cut short
        {{0x99, 0x80, 100}, -1},
        {{0xF8}, -1},  // clock
        {{}, -1},
    };
    double seconds = 0.0;
    for (const Case& c : cases) {
        MidiHitReader reader;
        const auto hit = reader.Read(c.bytes, seconds += 1.0, TapSource::Kit);
        EXPECT_EQ(hit ? hit->pad : -1, c.pad) << testing::PrintToString(c.bytes);
        if (hit) {
            EXPECT_EQ(hit->moment, seconds);
            EXPECT_EQ(hit->velocity, c.bytes[2]);
        }
    }
}

class DeviceSettingsTest : public EngineTest {};

TEST_F(DeviceSettingsTest, ALearnedMappingSurvivesARestart) {
    DeviceSettings settings;
    settings.midiMap.Set(60, 3);
    settings.BindKey(0, engine::Key::S);
    settings.BindKey(1, engine::Key::S);  // one key plays one pad: the kick loses it
    settings.BindButton(4, 0);
    settings.SetOffsetMs("SDL audio device / pulseaudio", 37.5);
    settings.visualOffsetMs = -12.0;
    settings.guardMs = 45.0;
    settings.velocityFloor = 20;
    settings.Save();

    ASSERT_TRUE(engine::Preferences::Load(dataDir));  // what a new run reads
    const DeviceSettings read = DeviceSettings::Load();
    EXPECT_EQ(read.midiMap.PadOf(60), 3);
    EXPECT_EQ(read.PadOfKey(engine::Key::S), 1);
    EXPECT_EQ(read.keys[0], engine::Key::Unknown);
    EXPECT_EQ(read.PadOfButton(0), 4);
    EXPECT_EQ(read.buttons[0], -1);
    EXPECT_DOUBLE_EQ(read.OffsetMs("SDL audio device / pulseaudio"), 37.5);
    EXPECT_DOUBLE_EQ(read.OffsetMs("another device"), 0.0);
    EXPECT_DOUBLE_EQ(read.visualOffsetMs, -12.0);
    EXPECT_DOUBLE_EQ(read.guardMs, 45.0);
    EXPECT_EQ(read.velocityFloor, 20);
}

TEST_F(DeviceSettingsTest, AFreshInstallAndABrokenRecordGiveTheDefaults) {
    const DeviceSettings fresh = DeviceSettings::Load();
    EXPECT_EQ(fresh.PadOfKey(engine::Key::Space), 0);
    EXPECT_EQ(fresh.PadOfKey(engine::Key::D), 5);
    EXPECT_EQ(fresh.PadOfButton(0), 0);
    EXPECT_DOUBLE_EQ(fresh.OffsetMs("SDL audio device"), 0.0);
    EXPECT_FALSE(engine::Preferences::HasKey(DeviceSettings::KEY)) << "reading stores nothing";

    engine::Preferences::SetString(DeviceSettings::KEY, "<DeviceSettings><midiMap>12");
    EXPECT_EQ(DeviceSettings::Load().midiMap.PadOf(36), 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "input devices"), 1);

    // Values out of range keep their defaults; offsets are held to a second.
    engine::Preferences::SetString(DeviceSettings::KEY,
                                   "<DeviceSettings><velocityFloor>0</velocityFloor><guardMs>nan</guardMs>"
                                   "<offsets><offset device='x' ms='5000'/></offsets></DeviceSettings>");
    const DeviceSettings clamped = DeviceSettings::Load();
    EXPECT_EQ(clamped.velocityFloor, HitFilter::DEFAULT_VELOCITY_FLOOR);
    EXPECT_DOUBLE_EQ(clamped.guardMs, HitFilter::DEFAULT_GUARD_MS);
    EXPECT_DOUBLE_EQ(clamped.OffsetMs("x"), DeviceSettings::MAX_OFFSET_MS);
}

}  // namespace

namespace {

TEST(MidiKitInputTest, AKitPluggedInIsOpenedOnceAndOneUnpluggedIsClosedOnce) {
    using Ports = std::vector<std::string>;
    struct Case {
        Ports open, present, added, removed;
        const char* what;
    };
    const Case cases[] = {
        {{}, {"Midi Through:0", "Kit:0"}, {"Midi Through:0", "Kit:0"}, {}, "at start"},
        {{"Kit:0"}, {"Kit:0"}, {}, {}, "nothing changed"},
        {{"Kit:0"}, {}, {}, {"Kit:0"}, "unplugged"},
        {{"Kit:0"}, {"Pads:0", "Kit:0"}, {"Pads:0"}, {}, "a second kit"},
        {{}, {"Drumfall:drums in", "Pads:0", "Pads:0"}, {"Pads:0"}, {}, "our own port, a name twice"},
    };
    for (const Case& c : cases) {
        const auto changes = MidiKitInput::Diff(c.open, c.present);
        EXPECT_EQ(changes.added, c.added) << c.what;
        EXPECT_EQ(changes.removed, c.removed) << c.what;
    }
}

// Kits come through every MIDI system there is: the ALSA sequencer when its device exists, JACK
// when a server runs, both when both do, and only those the library was built with.
TEST(MidiKitInputTest, TheMidiSystemsUsedAreThoseThatExist) {
    using Api = MidiKitInput::Api;
    using Apis = std::vector<Api>;
    struct Case {
        Apis compiled;
        bool sequencer, jack;
        Apis chosen;
        const char* what;
    };
    const Apis both = {Api::AlsaSequencer, Api::Jack};
    const Case cases[] = {
        {both, true, true, both, "a desktop with a JACK server"},
        {both, true, false, {Api::AlsaSequencer}, "no JACK server"},
        {both, false, true, {Api::Jack}, "a container with a JACK server: no sequencer"},
        {both, false, false, {}, "neither: kits are off"},
        {{Api::AlsaSequencer}, true, true, {Api::AlsaSequencer}, "a library without JACK"},
    };
    for (const Case& c : cases) EXPECT_EQ(MidiKitInput::ChooseApis(c.compiled, c.sequencer, c.jack), c.chosen) << c.what;
}

}  // namespace
