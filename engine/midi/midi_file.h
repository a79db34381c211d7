// A Standard MIDI File held in memory: its format, its time division and its tracks, each track
// a list of events with absolute tick positions. `Parse` reads untrusted bytes (formats 0 and 1);
// `MidiFileWriter` turns a file back into bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/midi/midi_error.h"
#include "engine/midi/midi_event.h"

namespace engine::midi {

using MidiTrack = std::vector<MidiEvent>;

class MidiFile {
public:
    std::uint16_t format = 1;
    // Ticks per quarter note; when the top bit is set, SMPTE frames per second (negated, in the high
    // byte) and ticks per frame (low byte), as in the file header.
    std::uint16_t division = 480;
    std::vector<MidiTrack> tracks;

    bool IsSmpte() const { return (division & 0x8000) != 0; }
    std::uint16_t TicksPerQuarter() const { return division; }

    // Reads a whole file. On failure returns nothing and fills `error` with the offset and the reason.
    static std::optional<MidiFile> Parse(std::span<const std::uint8_t> bytes, MidiError& error);
};

}  // namespace engine::midi
