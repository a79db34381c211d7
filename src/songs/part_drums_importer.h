// PartDrumsImporter: the drum part of a community notes.mid, the track named PART DRUMS. Each
// difficulty has five keys from its base (Expert 96, Hard 84, Medium 72, Easy 60): kick, red,
// yellow, blue, green, and a sixth (orange's neighbour green) on five-lane charts. Key 95 is the
// second kick pedal of Expert. Yellow, blue and green are cymbals unless a tom marker (110, 111,
// 112) is held over them; a chart that says it is not pro drums has toms only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "src/songs/drum_lanes.h"

class PartDrumsImporter {
public:
    static constexpr size_t MAX_BYTES = 4u * 1024u * 1024u;

    struct Options {
        double offsetSeconds = 0;       // moves every note (the audio starts that much later)
        std::optional<bool> proDrums;   // from song.ini; unset reads cymbals where no marker is
        bool fiveLane = false;          // from song.ini; a note on the sixth key says so too
    };

    // Nothing and `error` when the file cannot be read; empty parts when it has no PART DRUMS.
    static std::optional<DrumLanes::Parts> Import(std::span<const std::uint8_t> bytes, const Options& options,
                                                 std::string& error);
};
