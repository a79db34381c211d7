// Community song files made in code for the tests: a notes.mid with a PART DRUMS track and a
// notes.chart, both with a tempo change, so the tests need no downloaded songs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"

namespace community_song {

using engine::midi::MidiEvent;

constexpr int KICK = 0, SNARE = 1, HIHAT = 2, TOM = 3, CRASH = 4, COMPUTER = 5;
constexpr std::uint64_t PPQ = 480;
// 120 bpm for the first 8 bars, then 150 bpm.
constexpr std::uint64_t CHANGE_TICK = 32 * PPQ;
inline double SecondsOf(std::uint64_t tick) {
    if (tick <= CHANGE_TICK) return tick / double(PPQ) * 0.5;
    return CHANGE_TICK / double(PPQ) * 0.5 + (tick - CHANGE_TICK) / double(PPQ) * 0.4;
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Three minutes of a rock beat on Expert and Hard: kick and snare, hi-hat eighths, every eighth
// bar blue in place of yellow (half of it under a tom marker), a crash each four bars, and the
// second pedal between kicks.
inline std::vector<std::uint8_t> PartDrumsMidi(bool withDrums = true) {
    engine::midi::MidiFile file;
    file.division = PPQ;
    engine::midi::MidiTrack tempo;
    tempo.push_back(MidiEvent::Tempo(0, 500000));
    tempo.push_back(MidiEvent::TimeSignature(0, 4, 2));
    tempo.push_back(MidiEvent::Tempo(CHANGE_TICK, 400000));
    file.tracks.push_back(tempo);
    engine::midi::MidiTrack drums;
    drums.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, withDrums ? "PART DRUMS" : "PART GUITAR"));
    auto note = [&](std::uint64_t tick, std::uint8_t key, std::uint64_t length = 60) {
        drums.push_back(MidiEvent::NoteOn(tick, 9, key, 100));
        drums.push_back(MidiEvent::NoteOff(tick + length, 9, key));
    };
    for (std::uint64_t beat = 0; beat < 400; ++beat) {
        const std::uint64_t t = beat * PPQ;
        const bool fillBar = beat / 4 % 8 == 7;  // every eighth bar the hand moves to the toms
        note(t, beat % 2 ? 97 : 96);
        note(t, fillBar ? 99 : 98);
        if (!fillBar) note(t + PPQ / 2, 98);
        if (beat % 16 == 0) note(t, 100);
        if (beat % 2 == 0) note(t + PPQ / 2, 95);
        if (fillBar && beat % 4 == 0) note(t, 111, 2 * PPQ - 10);  // blue is a tom for half the bar
        note(t, beat % 2 ? 85 : 84);
    }
    std::stable_sort(drums.begin(), drums.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    file.tracks.push_back(drums);
    return engine::midi::MidiFileWriter::Write(file);
}

// The same length on notes.chart's Expert: kick and snare, then yellow, blue and green in turn,
// with cymbal flags on half of them, the second pedal between kicks; a change to 150 bpm.
inline std::string ChartText(bool fiveLane = false) {
    std::string text =
        "[Song]\n{\n  Name = \"Chart Song\"\n  Offset = 0\n  Resolution = 192\n}\n"
        "[SyncTrack]\n{\n  0 = TS 4\n  0 = B 120000\n  6144 = B 150000\n}\n[ExpertDrums]\n{\n";
    for (int beat = 0; beat < 400; ++beat) {
        const int t = beat * 192;
        text += std::to_string(t) + " = N " + (beat % 2 ? "1" : "0") + " 0\n";
        const int lane = fiveLane ? 2 + beat % 4 : 2 + beat % 3;
        text += std::to_string(t) + " = N " + std::to_string(lane) + " 0\n";
        if (!fiveLane && beat % 6 < 3) text += std::to_string(t) + " = N " + std::to_string(64 + lane) + " 0\n";
        if (beat % 2 == 0) text += std::to_string(t + 96) + " = N 32 0\n";
    }
    return text + "}\n";
}

}  // namespace community_song
