// Builds Standard MIDI File bytes by hand for the reader's tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace midi_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Header(int format, int tracks, int division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            0,
            static_cast<std::uint8_t>(format),
            0,
            static_cast<std::uint8_t>(tracks),
            static_cast<std::uint8_t>(division >> 8),
            static_cast<std::uint8_t>(division & 0xFF)};
}

inline void AppendChunk(Bytes& file, const char* id, const Bytes& body) {
    file.insert(file.end(), id, id + 4);
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::uint8_t>(size >> shift));
    file.insert(file.end(), body.begin(), body.end());
}

// A file of the given format and division whose tracks hold the given event bytes.
inline Bytes Smf(int format, int division, std::initializer_list<Bytes> tracks) {
    Bytes file = Header(format, static_cast<int>(tracks.size()), division);
    for (const Bytes& track : tracks) AppendChunk(file, "MTrk", track);
    return file;
}

}  // namespace midi_test
