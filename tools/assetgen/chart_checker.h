// Checks one chart file against the rules the game's stages rely on, reading it with the engine's
// MIDI reader exactly as the game does: a type-1 file with a tempo map, keys of the key map only,
// every note-on paired with a note-off, three stage markers that split the stages at the level's
// marker times with room before and after, one closing entry after the last playable note, at
// least 0.2 s between two notes of one pad, a bounded note rate, and the pads the difficulty needs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/assetgen/chart_plan.h"

namespace assetgen {

struct ChartReport {
    std::vector<std::string> violations;
    std::array<int, PAD_COUNT> notesPerPad{};  // playable notes (the closing entry left out)
    int playableNotes = 0;
    double lastDue = 0;  // seconds of song at which the last playable note is due
    struct DueNote {
        int pad;
        double due;  // seconds of song
    };
    std::vector<DueNote> notes;  // the playable notes, in time order
};

class ChartChecker {
public:
    static ChartReport Check(std::span<const std::uint8_t> bytes, const std::array<float, 3>& markerSeconds,
                             LevelsDifficulty difficulty);

private:
    struct Entry {
        int key;
        double noteOn;  // seconds of the chart
        double due;     // seconds of the song
    };
    static void CheckStages(const std::vector<Entry>& entries, const std::array<float, 3>& markerSeconds,
                            ChartReport& report);
    static void CheckPads(const std::vector<Entry>& playable, LevelsDifficulty difficulty, ChartReport& report);
};

}  // namespace assetgen
