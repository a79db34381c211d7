#include "tools/assetgen/midi_sketch.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

using engine::midi::MidiEvent;

MidiSketch::MidiSketch(double bpm) {
    file.format = 1;
    file.division = PPQ;
    const auto micros = static_cast<std::uint32_t>(std::lround(60e6 / bpm));
    secondsPerBeat = micros / 1e6;
    file.tracks.push_back({MidiEvent::Tempo(0, micros), MidiEvent::TimeSignature(0, 4, 2)});
    std::fill(std::begin(trackOfChannel), std::end(trackOfChannel), -1);
}

engine::midi::MidiTrack& MidiSketch::Track(int channel) {
    if (trackOfChannel[channel] < 0) {
        trackOfChannel[channel] = static_cast<int>(file.tracks.size());
        file.tracks.emplace_back();
    }
    return file.tracks[static_cast<std::size_t>(trackOfChannel[channel])];
}

std::uint64_t MidiSketch::Tick(double beat) const { return static_cast<std::uint64_t>(std::llround(beat * PPQ)); }

void MidiSketch::Instrument(int channel, int program, int volume, int reverb, int chorus, int pan) {
    auto& track = Track(channel);
    const auto ch = static_cast<std::uint8_t>(channel);
    track.push_back(MidiEvent::Program(0, ch, static_cast<std::uint8_t>(program)));
    track.push_back(MidiEvent::Control(0, ch, 7, static_cast<std::uint8_t>(volume)));
    track.push_back(MidiEvent::Control(0, ch, 10, static_cast<std::uint8_t>(pan)));
    track.push_back(MidiEvent::Control(0, ch, 91, static_cast<std::uint8_t>(reverb)));
    track.push_back(MidiEvent::Control(0, ch, 93, static_cast<std::uint8_t>(chorus)));
}

void MidiSketch::Note(int channel, double beat, double lengthBeats, int key, int velocity) {
    auto& track = Track(channel);
    const auto ch = static_cast<std::uint8_t>(channel);
    const auto k = static_cast<std::uint8_t>(std::clamp(key, 0, 127));
    track.push_back(MidiEvent::NoteOn(Tick(beat), ch, k, static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))));
    // End a hair early so the same key can start again on the next beat.
    track.push_back(MidiEvent::NoteOff(Tick(beat + lengthBeats) - 4, ch, k));
}

void MidiSketch::Chord(int channel, double beat, double lengthBeats, std::initializer_list<int> keys, int velocity) {
    for (int key : keys) Note(channel, beat, lengthBeats, key, velocity);
}

void MidiSketch::Control(int channel, double beat, int controller, int value) {
    Track(channel).push_back(MidiEvent::Control(Tick(beat), static_cast<std::uint8_t>(channel),
                                                static_cast<std::uint8_t>(controller),
                                                static_cast<std::uint8_t>(std::clamp(value, 0, 127))));
}

void MidiSketch::Bend(int channel, double beat, double value) {
    const auto bend = static_cast<std::uint16_t>(std::clamp(8192.0 + value * 8191.0, 0.0, 16383.0));
    Track(channel).push_back(MidiEvent::PitchBend(Tick(beat), static_cast<std::uint8_t>(channel), bend));
}

}  // namespace assetgen
