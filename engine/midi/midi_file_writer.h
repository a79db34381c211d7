// Serialises a MidiFile as a Standard MIDI File. Each track's events are written in tick order;
// events of one tick keep the order they have in the track. A track that does not end with an
// end-of-track event gets one at its last tick.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/midi/midi_file.h"

namespace engine::midi {

class MidiFileWriter {
public:
    static std::vector<std::uint8_t> Write(const MidiFile& file);

private:
    static void WriteTrack(const MidiTrack& track, std::vector<std::uint8_t>& out);
    static void WriteEvent(const MidiEvent& event, std::vector<std::uint8_t>& out);
    static void WriteVariableLength(std::uint32_t value, std::vector<std::uint8_t>& out);
    static void WriteBigEndian(std::uint32_t value, int count, std::vector<std::uint8_t>& out);
};

}  // namespace engine::midi
