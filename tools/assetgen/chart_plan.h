// A chart before it is written: the notes by pad and song beat, the three stage markers and the
// closing entry. Pads are numbered as the game numbers them.
#pragma once

#include <array>
#include <vector>

#include "src/chart/chart_limits.h"

namespace assetgen {

enum Pad { KICK = 0, SNARE = 1, HIHAT = 2, TOM = 3, CRASH = 4, COMPUTER = 5 };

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
