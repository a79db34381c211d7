#include "engine/midi/midi_sequence.h"

#include <gtest/gtest.h>

#include "engine/midi/midi_file_writer.h"
#include "midi_test_bytes.h"

namespace engine::midi {
namespace {

using midi_test::Bytes;
using midi_test::Smf;

struct Expected {
    MidiEventKind kind;
    int data1;
    std::int64_t sample;
};

std::vector<Expected> NotesOf(const MidiSequence& sequence) {
    std::vector<Expected> notes;
    for (const SequencedEvent& item : sequence.Events()) {
        if (item.event.kind == MidiEventKind::NoteOn || item.event.kind == MidiEventKind::NoteOff) {
            notes.push_back({item.event.kind, item.event.data1, item.sampleTime});
        }
    }
    return notes;
}

// Tempo map in track 0: 120 BPM, 150 BPM from tick 960, 100 BPM from tick 1440 (PPQ 480, 44.1 kHz).
// Each merged delta is converted on its own and truncated; a tempo event governs its own delta:
//   tick  480 note-on   480 ticks @120 = 0.5 s    -> 22050
//   tick  960 tempo 150 480 ticks @150 = 0.4 s    -> 39690 (the new tempo already applies)
//   tick 1200 note-off  240 ticks @150 = 0.2 s    -> 48510
//   tick 1440 tempo 100 240 ticks @100 = 0.3 s    -> 61740
//   tick 1700 note-on   260 ticks @100 = 14332.5  -> 76072
//   tick 1701, 1702       1 tick  @100 = 55.125   -> 76127, 76182 (each delta truncated)
TEST(MidiSequence, TimesFollowTheTempoMapDeltaByDelta) {
    MidiFile file;
    file.format = 1;
    file.division = 480;
    file.tracks.push_back({MidiEvent::Tempo(0, 500000), MidiEvent::Tempo(960, 400000), MidiEvent::Tempo(1440, 600000)});
    file.tracks.push_back({MidiEvent::NoteOn(480, 0, 60, 100), MidiEvent::NoteOff(1200, 0, 60),
                           MidiEvent::NoteOn(1700, 0, 62, 100), MidiEvent::NoteOn(1701, 0, 62, 0),
                           MidiEvent::NoteOn(1702, 0, 64, 90)});
    MidiError error;
    const std::optional<MidiSequence> sequence = MidiSequence::Read(MidiFileWriter::Write(file), 44100, error);
    ASSERT_TRUE(sequence) << error.ToString();

    const std::vector<Expected> notes = NotesOf(*sequence);
    const std::vector<Expected> expected = {{MidiEventKind::NoteOn, 60, 22050},
                                            {MidiEventKind::NoteOff, 60, 48510},
                                            {MidiEventKind::NoteOn, 62, 76072},
                                            {MidiEventKind::NoteOff, 62, 76127},
                                            {MidiEventKind::NoteOn, 64, 76182}};
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].kind, expected[i].kind) << "note " << i;
        EXPECT_EQ(notes[i].data1, expected[i].data1) << "note " << i;
        EXPECT_EQ(notes[i].sample, expected[i].sample) << "note " << i;
    }
    EXPECT_DOUBLE_EQ(sequence->Seconds(22050), 0.5);
}

TEST(MidiSequence, TempoIs120BeatsPerMinuteUntilTheFirstTempoEvent) {
    // One quarter note at the default tempo is half a second.
    const Bytes bytes = Smf(0, 96, {{0x60, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}});
    MidiError error;
    const std::optional<MidiSequence> sequence = MidiSequence::Read(bytes, 48000, error);
    ASSERT_TRUE(sequence) << error.ToString();
    EXPECT_EQ(NotesOf(*sequence).at(0).sample, 24000);
}

TEST(MidiSequence, EventsOfOneTickKeepTrackOrderThenTrackPosition) {
    // Track 0 holds keys 1 and 2, track 1 keys 3 and 4, all on tick 10; track 1 also has key 5 on tick 5.
    const Bytes bytes = Smf(1, 480,
                            {{0x0A, 0x90, 1, 64, 0x00, 0x90, 2, 64, 0x00, 0xFF, 0x2F, 0x00},
                             {0x05, 0x90, 5, 64, 0x05, 0x90, 3, 64, 0x00, 0x90, 4, 64, 0x00, 0xFF, 0x2F, 0x00}});
    MidiError error;
    const std::optional<MidiSequence> sequence = MidiSequence::Read(bytes, 48000, error);
    ASSERT_TRUE(sequence) << error.ToString();
    std::vector<int> keys;
    for (const Expected& note : NotesOf(*sequence)) keys.push_back(note.data1);
    EXPECT_EQ(keys, (std::vector<int>{5, 1, 2, 3, 4}));
}

TEST(MidiSequence, RunningStatusAndSilentNoteOnsOnAnyChannel) {
    // Channel 6: note-on, then two more note-on messages by running status, the last with velocity 0.
    const Bytes bytes = Smf(0, 480, {{0x00, 0x96, 60, 100, 0x10, 62, 90, 0x10, 60, 0x00, 0x00, 0xFF, 0x2F, 0x00}});
    MidiError error;
    const std::optional<MidiSequence> sequence = MidiSequence::Read(bytes, 48000, error);
    ASSERT_TRUE(sequence) << error.ToString();
    const std::vector<Expected> notes = NotesOf(*sequence);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].kind, MidiEventKind::NoteOn);
    EXPECT_EQ(notes[1].kind, MidiEventKind::NoteOn);
    EXPECT_EQ(notes[1].data1, 62);
    EXPECT_EQ(notes[2].kind, MidiEventKind::NoteOff);
    EXPECT_EQ(notes[2].data1, 60);
    EXPECT_EQ(sequence->Events()[2].event.channel, 6);
}

TEST(MidiSequence, SmpteDivisionCountsTicksPerSecond) {
    // 25 frames per second, 40 ticks per frame: 1000 ticks a second, so 250 ticks are 12000 samples.
    const Bytes bytes = Smf(0, (0xE7 << 8) | 40, {{0x81, 0x7A, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x00}});
    MidiError error;
    const std::optional<MidiSequence> sequence = MidiSequence::Read(bytes, 48000, error);
    ASSERT_TRUE(sequence) << error.ToString();
    EXPECT_EQ(NotesOf(*sequence).at(0).sample, 12000);
}

}  // namespace
}  // namespace engine::midi
