// DrumLanes: where the gems of a community drum chart land on the game's six pads, and the step
// every such chart goes through once its notes are read: its Expert part is played at HARD and its
// Hard part at NORMAL, both cut into stages at the same places. Without Expert the hardest part
// there is plays at HARD; without Hard beside Expert, NORMAL is HARD thinned.
//
// A four-lane kit has a pedal, a red pad and three coloured lanes, each either a cymbal or a tom.
// The pedal and the red pad are our kick and snare; every tom goes to our one tom pad; the three
// cymbals are told apart by where they sit on a kit: the yellow one is the hi-hat, the green one
// the crash, and the blue one, the ride, takes the computer pad, the only pad left. A five-lane
// kit's lanes are fixed: yellow is the hi-hat, orange the crash, blue and green are toms.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "src/songs/song_chart.h"

enum class DrumLane { Kick, Red, Yellow, Blue, Green, Orange };

// A chart's difficulties, hardest first.
enum class ChartPart { Expert, Hard, Medium, Easy };

class DrumLanes {
public:
    static constexpr int PART_COUNT = 4;
    static constexpr int DOUBLE_KICK_VELOCITY = 70;  // loses a clash with a written note
    static constexpr int GHOST_VELOCITY = 40;
    static constexpr int ACCENT_VELOCITY = 127;
    static constexpr int NORMAL_VELOCITY = 100;

    // The pad of a gem; `cymbal` only matters for yellow, blue and green on four lanes.
    static int PadOf(DrumLane lane, bool cymbal, bool fiveLane);
    static const char* PartName(ChartPart part);

    // The notes read from one chart file, one list of hits per difficulty, with the bar lines.
    struct Parts {
        std::array<std::vector<ChartHit>, PART_COUNT> hits;
        std::vector<double> bars;
        // The difficulties the file holds, hardest first ("expert hard").
        std::string Names() const;
    };
    struct Charts {
        SongChart hard, normal;
    };
    // Both difficulties, or nothing and `error` when the drum part is missing or too short.
    static std::optional<Charts> Build(const Parts& parts, std::string& error);
    // Marks the hits that fall on a bar line.
    static void MarkDownbeats(std::vector<ChartHit>& hits, const std::vector<double>& bars);
};
