// DrumMidiImporter: turns a player's Standard MIDI File into a HARD SongChart. The drum part is the
// notes on the percussion channel (channel 10), or every note of a track whose name says "drum";
// its keys go through the General MIDI map. The file's own tempo and time signatures give the bar
// lines the stage cuts are placed on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "src/songs/song_chart.h"

class DrumMidiImporter {
public:
    // Longest file read: a chart is a few hundred kilobytes at most.
    static constexpr size_t MAX_BYTES = 4u * 1024u * 1024u;
    // The error of a file that reads well but holds no drum notes.
    static constexpr const char* NO_DRUM_NOTES = "the MIDI file has no drum notes (none on channel 10 and no track named drums)";

    // `offsetSeconds` moves every hit and bar line (the audio starts that much later than the file).
    // Nothing and `error` set when the file cannot be read or holds no drum notes.
    static std::optional<SongChart> Import(std::span<const std::uint8_t> bytes, double offsetSeconds,
                                           std::string& error);
};
