#include "engine/midi/midi_file.h"

#include <gtest/gtest.h>

#include "engine/midi/midi_file_writer.h"
#include "midi_test_bytes.h"

namespace engine::midi {
namespace {

using midi_test::Bytes;
using midi_test::Header;
using midi_test::Smf;

struct Malformed {
    const char* name;
    Bytes bytes;
    std::size_t offset;
    const char* reason;  // a part of the message
};

Bytes WithHeader(std::uint8_t format, std::uint16_t division) {
    Bytes bytes = Header(format, 1, division);
    midi_test::AppendChunk(bytes, "MTrk", {0x00, 0xFF, 0x2F, 0x00});
    return bytes;
}

Bytes OneTrack(Bytes body) { return Smf(1, 480, {body}); }

Bytes ChunkLongerThanFile() {
    Bytes bytes = Header(1, 1, 480);
    bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 50, 0x00, 0xFF, 0x2F, 0x00});
    return bytes;
}

TEST(MidiFile, MalformedInputIsRefusedWithItsOffset) {
    // Track bodies start at offset 22 (14 header bytes, 8 chunk-header bytes).
    const std::vector<Malformed> cases = {
        {"empty", {}, 0, "not a Standard MIDI File"},
        {"format 2", WithHeader(2, 480), 8, "format 2"},
        {"zero division", WithHeader(1, 0), 12, "division of 0"},
        {"bad SMPTE rate", WithHeader(1, (0xE4 << 8) | 10), 12, "frames per second"},
        {"missing track", Header(1, 1, 480), 14, "declares 1 tracks"},
        {"chunk past the end", ChunkLongerThanFile(), 14, "only 4 remain"},
        {"truncated note", OneTrack({0x00, 0x90, 0x3C}), 25, "truncated"},
        {"data byte without status", OneTrack({0x00, 0x3C, 0x40}), 23, "no running status"},
        {"status inside a message", OneTrack({0x00, 0x90, 0x3C, 0x90}), 25, "expected a data byte"},
        {"five-byte delta", OneTrack({0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40}), 22, "longer than 4 bytes"},
        {"meta past the track", OneTrack({0x00, 0xFF, 0x03, 0x10, 'a'}), 24, "runs past the end"},
        {"sysex past the track", OneTrack({0x00, 0xF0, 0x05, 0x7E}), 24, "runs past the end"},
        {"short tempo", OneTrack({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}), 24, "tempo event of 2 bytes"},
        {"zero tempo", OneTrack({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}), 24, "tempo of 0"},
        {"system status", OneTrack({0x00, 0xF4, 0x00}), 23, "cannot appear"},
    };
    for (const Malformed& c : cases) {
        MidiError error;
        EXPECT_FALSE(MidiFile::Parse(c.bytes, error)) << c.name;
        EXPECT_EQ(error.offset, c.offset) << c.name << ": " << error.ToString();
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << c.name << ": " << error.ToString();
    }
}

TEST(MidiFile, EveryTruncationOfAValidFileIsRefusedCleanly) {
    const Bytes valid = Smf(1, 480,
                            {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00},
                             {0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}});
    MidiError error;
    ASSERT_TRUE(MidiFile::Parse(valid, error)) << error.ToString();
    for (std::size_t size = 0; size < valid.size(); ++size) {
        const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(MidiFile::Parse(cut, error)) << "cut at " << size;
        EXPECT_LE(error.offset, size) << "cut at " << size;
    }
}

TEST(MidiFile, UnknownChunksAreSkippedAndEndOfTrackEndsATrack) {
    Bytes bytes = Header(0, 1, 480);
    midi_test::AppendChunk(bytes, "XFIH", {1, 2, 3});
    // Bytes after the end-of-track event inside the chunk are ignored.
    midi_test::AppendChunk(bytes, "MTrk", {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00, 0xDE, 0xAD});
    MidiError error;
    const std::optional<MidiFile> file = MidiFile::Parse(bytes, error);
    ASSERT_TRUE(file) << error.ToString();
    ASSERT_EQ(file->tracks.size(), 1u);
    EXPECT_EQ(file->tracks[0].size(), 2u);
}

TEST(MidiFileWriter, WhatItWritesReadsBackUnchanged) {
    MidiFile file;
    file.format = 1;
    file.division = 960;
    file.tracks.push_back({MidiEvent::TextMeta(0, META_TRACK_NAME, "Tempo"), MidiEvent::Tempo(0, 441176),
                           MidiEvent::TimeSignature(0, 4, 2), MidiEvent::Tempo(200000, 500000)});
    MidiEvent sysEx;
    sysEx.tick = 10;
    sysEx.kind = MidiEventKind::SysEx;
    sysEx.payload = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
    file.tracks.push_back({MidiEvent::Program(0, 3, 30), MidiEvent::Control(0, 3, 7, 100), sysEx,
                           MidiEvent::NoteOn(480, 3, 40, 127), MidiEvent::PitchBend(500, 3, 16383),
                           MidiEvent::NoteOff(0x0FFFFFFF, 3, 40), MidiEvent::EndOfTrack(0x0FFFFFFF)});
    MidiError error;
    const std::optional<MidiFile> back = MidiFile::Parse(MidiFileWriter::Write(file), error);
    ASSERT_TRUE(back) << error.ToString();
    EXPECT_EQ(back->format, 1);
    EXPECT_EQ(back->division, 960);
    ASSERT_EQ(back->tracks.size(), 2u);
    // The writer closes track 0 with an end-of-track event; track 1 already has one.
    file.tracks[0].push_back(MidiEvent::EndOfTrack(200000));
    for (std::size_t t = 0; t < 2; ++t) {
        ASSERT_EQ(back->tracks[t].size(), file.tracks[t].size()) << "track " << t;
        for (std::size_t i = 0; i < file.tracks[t].size(); ++i) {
            const MidiEvent& a = file.tracks[t][i];
            const MidiEvent& b = back->tracks[t][i];
            EXPECT_EQ(a.tick, b.tick) << t << "/" << i;
            EXPECT_EQ(a.kind, b.kind) << t << "/" << i;
            EXPECT_EQ(a.channel, b.channel) << t << "/" << i;
            EXPECT_EQ(a.data1, b.data1) << t << "/" << i;
            EXPECT_EQ(a.data2, b.data2) << t << "/" << i;
            EXPECT_EQ(a.payload, b.payload) << t << "/" << i;
        }
    }
}

}  // namespace
}  // namespace engine::midi
