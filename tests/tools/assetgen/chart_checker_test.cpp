#include "tools/assetgen/chart_checker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/midi/midi_file_writer.h"

namespace assetgen {
namespace {

using engine::midi::MidiEvent;

// Markers of a made-up level; its stages start at 0, 9.85, 19.85 and 29.85 s.
constexpr std::array<float, 3> MARKERS = {10.0f, 20.0f, 30.0f};

struct Hit {
    int key;
    double due;  // seconds of song
    bool noteOff = true;
};

// A small chart at 120 BPM (960 ticks a second): each note-on 1.5 s before it is due, held 30 ms.
std::vector<std::uint8_t> Chart(const std::vector<Hit>& hits) {
    engine::midi::MidiFile file;
    file.format = 1;
    file.division = 480;
    file.tracks.push_back({MidiEvent::Tempo(0, 500000)});
    engine::midi::MidiTrack notes;
    for (const Hit& hit : hits) {
        const auto tick = static_cast<std::uint64_t>(std::llround((hit.due - 1.5) * 960));
        notes.push_back(MidiEvent::NoteOn(tick, 9, static_cast<std::uint8_t>(hit.key), 100));
        if (hit.noteOff) notes.push_back(MidiEvent::NoteOff(tick + 29, 9, static_cast<std::uint8_t>(hit.key)));
    }
    file.tracks.push_back(notes);
    return engine::midi::MidiFileWriter::Write(file);
}

std::vector<Hit> ValidHits() {
    return {{36, 3.0},  {37, 3.5},  {38, 4.0},  {48, 4.5},  // stage 1
            {43, 10.0},                                     // marker
            {36, 13.0}, {38, 13.5},                         // stage 2
            {43, 20.0}, {36, 23.0}, {38, 23.5},             // stage 3
            {43, 30.0}, {36, 33.0}, {37, 33.5},             // stage 4
            {36, 36.0}};                                    // closing entry
}

std::string Joined(const ChartReport& report) {
    std::string all;
    for (const std::string& line : report.violations) all += line + "\n";
    return all;
}

TEST(ChartChecker, AcceptsAWellFormedChart) {
    const ChartReport report = ChartChecker::Check(Chart(ValidHits()), MARKERS, LevelsDifficulty::NORMAL);
    EXPECT_TRUE(report.violations.empty()) << Joined(report);
    EXPECT_EQ(report.playableNotes, 10);
    EXPECT_EQ(report.notesPerPad[KICK], 4);
    EXPECT_DOUBLE_EQ(report.lastDue, 33.5);
}

TEST(ChartChecker, ReportsEachBrokenRule) {
    struct Case {
        const char* name;
        std::vector<Hit> hits;
        LevelsDifficulty difficulty;
        const char* expected;
    };
    std::vector<Case> cases;
    {
        // The second marker sits between the two notes of stage 2: stage 3 then begins far too early.
        std::vector<Hit> hits = ValidHits();
        hits[7].due = 13.25;
        cases.push_back({"misplaced marker", hits, LevelsDifficulty::NORMAL, "stage 3's first note is due at 13.500 s"});
    }
    {
        std::vector<Hit> hits = ValidHits();
        hits.insert(hits.begin() + 3, {38, 4.1});
        cases.push_back({"one pad 0.1 s apart", hits, LevelsDifficulty::NORMAL, "pad 2 has two notes 0.100 s apart"});
    }
    {
        std::vector<Hit> hits = ValidHits();
        hits[1].noteOff = false;
        cases.push_back({"missing note-off", hits, LevelsDifficulty::NORMAL, "note-on of key 37 at 2.000 s has no note-off"});
    }
    {
        std::vector<Hit> hits = ValidHits();
        hits.erase(hits.begin() + 7);
        cases.push_back({"two markers", hits, LevelsDifficulty::NORMAL, "2 stage markers, 3 expected"});
    }
    {
        std::vector<Hit> hits = ValidHits();
        hits[0].due = 2.0;
        cases.push_back({"first note too early", hits, LevelsDifficulty::NORMAL, "stage 1's first note is due at 2.000 s"});
    }
    {
        std::vector<Hit> hits = ValidHits();
        hits[3].due = 9.5;
        cases.push_back({"last note too late", hits, LevelsDifficulty::NORMAL, "stage 1's last note is due at 9.500 s"});
    }
    {
        // Fourteen notes in 1.3 s, each pad at most every 0.5 s: too dense for NORMAL.
        std::vector<Hit> hits = ValidHits();
        const int keys[] = {36, 37, 38, 48, 44};
        for (int i = 0; i < 14; ++i) hits.insert(hits.begin() + 4 + i, {keys[i % 5], 5.0 + 0.1 * i});
        cases.push_back({"too dense", hits, LevelsDifficulty::NORMAL, "notes in the 2 s from"});
    }
    cases.push_back({"HARD without all pads", ValidHits(), LevelsDifficulty::HARD, "uses 4 pads, at least 6 expected"});
    {
        std::vector<Hit> hits = ValidHits();
        hits.back().due = 33.5;
        hits.back().key = 38;
        cases.push_back({"closing entry not after the last note", hits, LevelsDifficulty::NORMAL, "closing entry"});
    }
    {
        std::vector<Hit> hits = ValidHits();
        hits.push_back({40, 37.0});
        cases.push_back({"key outside the map", hits, LevelsDifficulty::NORMAL, "key 40 at 35.500 s is not in the key map"});
    }

    for (const Case& c : cases) {
        const ChartReport report = ChartChecker::Check(Chart(c.hits), MARKERS, c.difficulty);
        EXPECT_NE(Joined(report).find(c.expected), std::string::npos) << c.name << " gave:\n" << Joined(report);
    }
}

TEST(ChartChecker, ReportsAnUnreadableFile) {
    std::vector<std::uint8_t> bytes = Chart(ValidHits());
    bytes.resize(30);
    const ChartReport report = ChartChecker::Check(bytes, MARKERS, LevelsDifficulty::NORMAL);
    ASSERT_EQ(report.violations.size(), 1u);
    EXPECT_NE(report.violations[0].find("cannot be read: offset"), std::string::npos) << report.violations[0];
}

}  // namespace
}  // namespace assetgen
