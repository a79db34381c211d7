// A chart before it is written: the notes by pad and song beat, the three stage markers and the
// closing entry. Pads are numbered as the game numbers them.
#pragma once

#include <array>
#include <vector>

namespace assetgen {

enum class Difficulty { Normal, Hard };

enum Pad { KICK = 0, SNARE = 1, HIHAT = 2, TOM = 3, CRASH = 4, COMPUTER = 5, PAD_COUNT = 6 };

// The chart key of each pad, and of the stage marker.
inline constexpr std::array<int, PAD_COUNT> PAD_KEYS = {36, 37, 38, 44, 48, 47};
inline constexpr int MARKER_KEY = 43;

// The pad the game gives a key: the listed keys, and the kick for any other key.
inline int PadOfKey(int key) {
    for (int pad = 1; pad < PAD_COUNT; ++pad) {
        if (PAD_KEYS[static_cast<std::size_t>(pad)] == key) return pad;
    }
    return KICK;
}

// The timing rules of the game's stages that every chart keeps.
struct ChartLimits {
    static constexpr double FALL_AHEAD = 1.5;      // a note-on is written this long before its beat
    static constexpr double STAGE_LEAD_IN = 2.5;   // least time from a stage's song start to its first note
    static constexpr double STAGE_LEAD_OUT = 0.5;  // least time from a stage's last note to the next start
    static constexpr double START_BEFORE_MARKER = 0.15;
    static constexpr double MIN_PAD_GAP = 0.2;
    static constexpr double DENSITY_WINDOW = 2.0;
    static int MaxNotesPerWindow(Difficulty difficulty) { return difficulty == Difficulty::Hard ? 24 : 12; }
};

struct ChartNote {
    int pad = KICK;
    double beat = 0;  // the song beat the note stands for: it is due then
};

struct ChartPlan {
    std::vector<ChartNote> notes;  // playable notes, in time order
    std::array<double, 3> markerBeats{};
    ChartNote closing;  // after the last playable note; never played
};

}  // namespace assetgen
