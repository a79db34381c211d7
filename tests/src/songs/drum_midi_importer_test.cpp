#include "src/songs/drum_midi_importer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"

using engine::midi::MidiEvent;

namespace {

// A General MIDI groove at 100 bpm in 4/4 (a beat is 0.6 s): kick on 1 and 3, snare on 2 and 4,
// eighth hi-hats, a soft ghost snare, a crash every fourth bar; `channel` carries the drums.
std::vector<std::uint8_t> Groove(int bars, std::uint8_t channel, const char* trackName) {
    constexpr std::uint16_t PPQ = 480;
    engine::midi::MidiFile file;
    file.division = PPQ;
    engine::midi::MidiTrack meta;
    meta.push_back(MidiEvent::Tempo(0, 600000));
    meta.push_back(MidiEvent::TimeSignature(0, 4, 2));
    file.tracks.push_back(meta);
    engine::midi::MidiTrack drums;
    drums.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, trackName));
    auto hit = [&](std::uint64_t tick, std::uint8_t key, std::uint8_t velocity) {
        drums.push_back(MidiEvent::NoteOn(tick, channel, key, velocity));
        drums.push_back(MidiEvent::NoteOff(tick + 60, channel, key));
    };
    for (int bar = 0; bar < bars; ++bar) {
        const std::uint64_t start = static_cast<std::uint64_t>(bar) * 4 * PPQ;
        hit(start, 36, 110);
        hit(start + 2 * PPQ, 35, 100);
        hit(start + PPQ, 38, 100);
        hit(start + 3 * PPQ, 40, 100);
        hit(start + 3 * PPQ + PPQ / 2, 37, 30);  // ghost
        for (int e = 0; e < 8; ++e) hit(start + static_cast<std::uint64_t>(e) * PPQ / 2, 42, 80);
        if (bar % 4 == 0) hit(start, 49, 120);
    }
    std::stable_sort(drums.begin() + 1, drums.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    file.tracks.push_back(drums);
    return engine::midi::MidiFileWriter::Write(file);
}

}  // namespace

TEST(DrumMidiImporterTest, GeneralMidiGrooveBecomesPadsWithMarkersOnBars) {
    const auto bytes = Groove(40, 9, "Kit");
    std::string error;
    const auto chart = DrumMidiImporter::Import(bytes, 0.0, error);
    ASSERT_TRUE(chart) << error;
    std::array<int, 6> perPad{};
    for (const ChartHit& hit : chart->hits) ++perPad[static_cast<size_t>(hit.pad)];
    EXPECT_GT(perPad[0], 0);  // kicks
    EXPECT_GT(perPad[1], 0);  // snares
    EXPECT_GT(perPad[2], 0);  // hi-hats
    EXPECT_GT(perPad[4], 0);  // crashes
    EXPECT_EQ(perPad[3] + perPad[5], 0);
    EXPECT_EQ(chart->Check(LevelsDifficulty::HARD), "");
    for (double marker : chart->markers) {
        const double bars = marker / 2.4;  // a bar of 4/4 at 100 bpm lasts 2.4 s
        EXPECT_NEAR(bars, std::round(bars), 1e-6) << marker;
    }
    const SongChart normal = chart->Thinned();
    EXPECT_LT(normal.hits.size(), chart->hits.size());
    EXPECT_EQ(normal.Check(LevelsDifficulty::NORMAL), "");
}

TEST(DrumMidiImporterTest, ATrackNamedDrumsCountsOnAnyChannel) {
    std::string error;
    EXPECT_TRUE(DrumMidiImporter::Import(Groove(40, 0, "Drums"), 0.0, error)) << error;
    EXPECT_FALSE(DrumMidiImporter::Import(Groove(40, 0, "Bass"), 0.0, error));
    EXPECT_NE(error.find("no drum notes"), std::string::npos) << error;
}

TEST(DrumMidiImporterTest, BrokenFilesGiveAReason) {
    auto cut = Groove(40, 9, "Kit");
    cut.resize(cut.size() / 2);
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'};
    for (const auto& bytes : {cut, junk}) {
        std::string error;
        EXPECT_FALSE(DrumMidiImporter::Import(bytes, 0.0, error));
        EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    }
}

TEST(DrumMidiImporterTest, OffsetMovesHitsAndBars) {
    std::string error;
    const auto plain = DrumMidiImporter::Import(Groove(40, 9, "Kit"), 0.0, error);
    const auto late = DrumMidiImporter::Import(Groove(40, 9, "Kit"), 0.25, error);
    ASSERT_TRUE(plain && late);
    EXPECT_NEAR(late->hits.back().time - plain->hits.back().time, 0.25, 1e-9);
    EXPECT_NEAR(late->markers[0] - plain->markers[0], 0.25, 1e-9);
}

// A tempo change before every note, as a hostile file may have: every note's time still follows
// all the changes before it. Such a file was read in time notes x changes; bench/chart_build.cpp
// measures the cost (BM_DrumImportTempoBeforeEveryNote).
TEST(DrumMidiImporterTest, ATempoChangeBeforeEveryNoteGivesEachNoteItsTime) {
    constexpr std::uint16_t PPQ = 480;
    constexpr int NOTES = 8000;  // 25 minutes: within the longest song read
    engine::midi::MidiFile file;
    file.division = PPQ;
    engine::midi::MidiTrack track;
    track.push_back(MidiEvent::TimeSignature(0, 4, 2));
    std::vector<double> expected;
    double seconds = 0;
    for (int k = 0; k < NOTES; ++k) {
        const std::uint64_t tick = static_cast<std::uint64_t>(k) * PPQ / 2;
        const std::uint32_t micros = k % 2 ? 250000 : 500000;
        track.push_back(MidiEvent::Tempo(tick, micros));
        track.push_back(MidiEvent::NoteOn(tick, 9, 38, 100));
        track.push_back(MidiEvent::NoteOff(tick + 10, 9, 38));
        expected.push_back(seconds);
        seconds += micros / 1e6 / 2;  // half a beat at this note's tempo
    }
    std::stable_sort(track.begin(), track.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    file.tracks.push_back(track);
    std::string error;
    const auto chart = DrumMidiImporter::Import(engine::midi::MidiFileWriter::Write(file), 0.0, error);
    ASSERT_TRUE(chart) << error;
    ASSERT_FALSE(chart->hits.empty());
    for (const ChartHit& hit : chart->hits) {
        const auto near = std::lower_bound(expected.begin(), expected.end(), hit.time - 1e-6);
        ASSERT_NE(near, expected.end()) << hit.time;
        EXPECT_NEAR(*near, hit.time, 1e-6);
    }
    EXPECT_NEAR(chart->hits.back().time, expected.back(), 1e-6);
}
