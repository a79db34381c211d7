// DrumLanes: how the lanes of a community drum chart land on the game's six pads, and the step
// every such chart shares once its notes are read: HARD from the chart's Expert part, NORMAL from
// its Hard part (or Expert thinned when it has none), both cut into stages at the same places.
//
// Four lanes (kick, red, yellow, blue, green; yellow, blue and green are cymbals or toms):
// kick -> kick, red -> snare, yellow cymbal -> hi-hat, any tom -> tom, green cymbal -> crash,
// blue cymbal (the ride) -> computer pad. Five lanes (kick, red, yellow, blue, orange, green):
// yellow -> hi-hat, orange -> crash, blue and green -> tom.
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
