// Why a MIDI file was refused, and where: the byte offset lets a broken file be inspected by hand.
#pragma once

#include <cstddef>
#include <string>

namespace engine::midi {

struct MidiError {
    std::size_t offset = 0;
    std::string message;

    std::string ToString() const { return "offset " + std::to_string(offset) + ": " + message; }
};

}  // namespace engine::midi
