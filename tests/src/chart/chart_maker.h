// ChartMaker: small MIDI charts for tests, written in seconds. At 120 beats per minute and 480
// ticks per quarter one tick is 1/960 s, which is exactly 50 samples at 48 kHz, so every time
// given in whole ticks comes back without rounding.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"

class ChartMaker {
public:
    static constexpr int TICKS_PER_SECOND = 960;

    static uint64_t Tick(double seconds) { return static_cast<uint64_t>(std::llround(seconds * TICKS_PER_SECOND)); }

    // A note of `key` from `on` to `off` seconds (off < 0: no note-off).
    ChartMaker& Note(double on, int key, double off = -1.0) {
        track.push_back(engine::midi::MidiEvent::NoteOn(Tick(on), 9, static_cast<uint8_t>(key), 100));
        if (off >= 0.0) track.push_back(engine::midi::MidiEvent::NoteOff(Tick(off), 9, static_cast<uint8_t>(key)));
        return *this;
    }
    ChartMaker& NoteOn(double at, int key, int velocity = 100) {
        track.push_back(
            engine::midi::MidiEvent::NoteOn(Tick(at), 9, static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)));
        return *this;
    }
    ChartMaker& NoteOff(double at, int key) {
        track.push_back(engine::midi::MidiEvent::NoteOff(Tick(at), 9, static_cast<uint8_t>(key)));
        return *this;
    }

    engine::midi::MidiFile File() const {
        engine::midi::MidiFile file;
        file.format = 0;
        file.division = 480;
        engine::midi::MidiTrack sorted = track;
        // Events of one tick keep the order they were added in.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
        file.tracks.push_back(std::move(sorted));
        return file;
    }
    std::vector<uint8_t> Bytes() const { return engine::midi::MidiFileWriter::Write(File()); }

    engine::midi::MidiTrack track;
};
