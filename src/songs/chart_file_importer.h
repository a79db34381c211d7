// ChartFileImporter: the drum parts of a community notes.chart, a text file of sections:
// [Song] (Resolution: ticks a quarter note; Offset: seconds the notes move), [SyncTrack] ("B"
// tempos in thousandths of a beat a minute, "TS" time signatures) and one section per difficulty
// ([ExpertDrums], [HardDrums], [MediumDrums], [EasyDrums]) of "tick = N lane length" notes. Lanes
// 0 to 4 are kick, red, yellow, blue and green (on five lanes 4 is orange and 5 green); 32 is the
// second kick pedal; 66, 67 and 68 at a note's tick make its yellow, blue or green a cymbal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/songs/drum_lanes.h"

class ChartFileImporter {
public:
    static constexpr size_t MAX_BYTES = 8u * 1024u * 1024u;
    static constexpr size_t MAX_NOTES = 200000;

    struct Options {
        double offsetSeconds = 0;  // song.ini's delay, added to the file's own Offset
        bool fiveLane = false;     // from song.ini; a note on lane 5 says so too
    };

    // What [Song] says of the song (a folder without song.ini names its song here).
    struct Fields {
        std::string name, artist, album, charter, genre, year;
    };

    // Nothing and `error` when the text is not a chart; empty parts when it has no drum section.
    static std::optional<DrumLanes::Parts> Import(std::string_view text, const Options& options, std::string& error,
                                                 Fields* fields = nullptr);
};
