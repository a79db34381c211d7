// The pads a chart is written for and the timing rules every chart the game plays keeps, whether
// the content generator wrote it or it was made from a player's own song.
#pragma once

#include "src/core/levels_difficulty.h"

// Pads 0 to 5: kick, snare drum, hi-hat, tom, crash, computer.
inline constexpr int PAD_COUNT = 6;

struct ChartLimits {
    static constexpr double FALL_AHEAD = 1.5;      // a note-on is written this long before it is due
    static constexpr double STAGE_LEAD_IN = 2.5;   // least time from a stage's song start to its first note
    static constexpr double STAGE_LEAD_OUT = 0.5;  // least time from a stage's last note to the next marker
    static constexpr double START_BEFORE_MARKER = 0.15;  // a stage's song starts this long before its marker
    static constexpr double MIN_PAD_GAP = 0.2;     // least time between two notes of one pad
    // Density is counted over windows of this length.
    static constexpr double DENSITY_WINDOW = 2.0;
    static constexpr int MaxNotesPerSecond(LevelsDifficulty difficulty) { return IsHard(difficulty) ? 12 : 6; }
    static constexpr int MaxNotesPerWindow(LevelsDifficulty difficulty) {
        return static_cast<int>(MaxNotesPerSecond(difficulty) * DENSITY_WINDOW);
    }
};
