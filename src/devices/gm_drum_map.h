// GmDrumMap: which pad each MIDI note number plays. A new map follows the General MIDI drum
// layout most kits send by default:
//   kick 35 36 · snare drum 37 38 40 · hi-hat 42 44 46 · tom 41 43 45 47 48 50 ·
//   crash 49 52 55 57 · ride 51 53 59 and every other note: the computer pad.
// The learn page changes single notes; the map is stored as one text of 128 pad digits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/chart/chart_limits.h"

class GmDrumMap {
public:
    static constexpr int NOTE_COUNT = 128;
    static constexpr int COMPUTER_PAD = 5;

    GmDrumMap();

    // The General MIDI pad of a note; the computer pad for any note outside the drum layout.
    static int DefaultPadOf(int note);
    // The note a pad sends when a file is written for it (kick 36, snare 38, hi-hat 42, tom 45,
    // crash 49, computer 51).
    static int DefaultNoteOf(int pad);

    // The pad of a note, or -1 for a note number outside 0 to 127.
    int PadOf(int note) const;
    // Sends `note` to `pad`; false (and nothing changed) when either is out of range.
    bool Set(int note, int pad);
    void Reset();

    // 128 digits '0' to '5', one per note.
    std::string ToText() const;
    // Reads ToText's form; false (map unchanged) for any other text.
    bool FromText(std::string_view text);

    bool operator==(const GmDrumMap&) const = default;

private:
    std::array<std::uint8_t, NOTE_COUNT> pads{};
};
