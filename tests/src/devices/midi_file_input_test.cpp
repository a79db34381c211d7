// The MIDI file input: its messages come out at their song position, once each, and a jump of the
// song (a new stage, a rescue) continues the file from the new position.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/midi/midi_file_writer.h"
#include "src/devices/midi_file_input.h"
#include "tests/support/engine_test.h"

namespace {

// Snare strikes at 1, 2, 3 ... `count` seconds (120 bpm, 480 ticks a beat: 960 ticks a second).
std::vector<std::uint8_t> Strikes(int count) {
    engine::midi::MidiFile file;
    file.format = 0;
    file.division = 480;
    engine::midi::MidiTrack track;
    for (int k = 1; k <= count; ++k) {
        track.push_back(engine::midi::MidiEvent::NoteOn(static_cast<std::uint64_t>(k) * 960, 9, 38, 100));
        track.push_back(engine::midi::MidiEvent::NoteOff(static_cast<std::uint64_t>(k) * 960 + 48, 9, 38));
    }
    file.tracks.push_back(track);
    return engine::midi::MidiFileWriter::Write(file);
}

std::vector<double> PlayTo(MidiFileInput& input, std::initializer_list<double> positions) {
    std::vector<double> noteOns;
    for (double position : positions) {
        input.Play(position, [&](const MidiFileInput::Message& m) {
            if ((m.bytes[0] & 0xF0) == 0x90) noteOns.push_back(m.seconds);
        });
    }
    return noteOns;
}

TEST(MidiFileInputTest, MessagesComeOutOnceAtTheirSongPosition) {
    MidiFileInput input;
    std::string error;
    ASSERT_TRUE(input.LoadBytes(Strikes(5), error)) << error;
    EXPECT_EQ(PlayTo(input, {-1.0, 0.5, 1.0, 1.01, 2.5}), (std::vector<double>{1.0, 2.0}));
    // The song jumps back (a rescue): the file goes on from there without what lies before.
    EXPECT_EQ(PlayTo(input, {1.5, 2.0, 3.2}), (std::vector<double>{2.0, 3.0}));
    // A new stage far ahead starts from its position, not with a burst of the strikes skipped.
    input.Rewind();
    EXPECT_EQ(PlayTo(input, {3.9, 4.0, 6.0}), (std::vector<double>{4.0, 5.0}));
}

class MidiFileInputFileTest : public EngineTest {};

TEST_F(MidiFileInputFileTest, AMissingOrBrokenFileIsRefusedWithItsReason) {
    MidiFileInput input;
    std::string error;
    EXPECT_FALSE(input.Load(dataDir / "missing.mid", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

    const auto broken = dataDir / "broken.mid";
    std::ofstream(broken, std::ios::binary) << "MThd not really";
    error.clear();
    EXPECT_FALSE(input.Load(broken, error));
    EXPECT_NE(error.find("not a MIDI file"), std::string::npos) << error;
    EXPECT_TRUE(input.Messages().empty());

    const auto good = dataDir / "good.mid";
    const auto bytes = Strikes(2);
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(input.Load(good, error)) << error;
    EXPECT_EQ(input.Messages().size(), 4u);
}

}  // namespace
