// A quick way to write a short piece as MIDI: instruments on channels, notes by beat. Used for the
// stings, the splash jingle and the menu music.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/midi/midi_file.h"

namespace assetgen {

class MidiSketch {
public:
    static constexpr int PPQ = 480;

    explicit MidiSketch(double bpm);

    void Instrument(int channel, int program, int volume = 100, int reverb = 50, int chorus = 0, int pan = 64);
    void Note(int channel, double beat, double lengthBeats, int key, int velocity);
    void Chord(int channel, double beat, double lengthBeats, std::initializer_list<int> keys, int velocity);
    void Control(int channel, double beat, int controller, int value);
    // value -1 to 1 of the bend range (two semitones unless set otherwise)
    void Bend(int channel, double beat, double value);

    const engine::midi::MidiFile& File() const { return file; }
    double SecondsPerBeat() const { return secondsPerBeat; }

private:
    engine::midi::MidiTrack& Track(int channel);
    std::uint64_t Tick(double beat) const;

    engine::midi::MidiFile file;
    double secondsPerBeat;
    int trackOfChannel[16];
};

}  // namespace assetgen
