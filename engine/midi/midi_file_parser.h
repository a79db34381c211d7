// Reads the chunks and events of a Standard MIDI File from untrusted bytes. Every read is checked
// against the end of its chunk; any fault stops the parse with a MidiParseFailure naming the offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/midi/midi_file.h"

namespace engine::midi {

class MidiFileParser {
public:
    explicit MidiFileParser(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    // Throws MidiParseFailure on malformed input.
    MidiFile Parse();

private:
    void ParseHeader(MidiFile& file, std::uint16_t& declaredTracks);
    MidiTrack ParseTrack(std::size_t end);
    void ParseEvent(MidiTrack& track, std::uint64_t tick, std::size_t end);
    void ParseMeta(MidiEvent& event, std::size_t end);
    void ParseSysEx(MidiEvent& event, std::size_t end);

    std::uint8_t ReadByte(std::size_t end, const char* what);
    std::uint8_t ReadDataByte(std::size_t end);
    std::uint32_t ReadBigEndian(std::size_t count, std::size_t end, const char* what);
    std::uint32_t ReadVariableLength(std::size_t end, const char* what);
    [[noreturn]] void Fail(std::size_t offset, std::string message) const;

    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    std::uint8_t runningStatus = 0;
};

struct MidiParseFailure : std::runtime_error {
    MidiParseFailure(std::size_t offset, const std::string& message) : std::runtime_error(message), offset(offset) {}
    std::size_t offset;
};

}  // namespace engine::midi
