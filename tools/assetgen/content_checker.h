// Checks a generated content tree against the rules the game relies on: the charts (see
// ChartChecker), each song's format, length, peak and loudness, the pads' samples starting on
// their first frame, and every effect present, decodable and unclipped, the menu loop seamless.
// Each song is also mixed with the drums of its HARD chart at full volume, as a perfect player
// would sound it, to show that the game's output limiter almost never has to act.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/audio_file.h"
#include "tools/assetgen/chart_checker.h"

namespace assetgen {

struct ContentStats {
    struct Song {
        std::string path;
        double seconds = 0;
        double bpm = 0;
        double peakDb = 0;
        double rmsDb = 0;
        // The song with every note of its HARD chart sounded at full volume on its beat: how many
        // samples pass the game's output limiter's knee, and what share of all samples that is.
        std::size_t overKnee = 0;
        double overKneeShare = 0;
        double mixPeakDb = 0;
    };
    struct Chart {
        std::string path;
        ChartReport report;
    };
    std::vector<Song> songs;
    std::vector<Chart> charts;
    std::uintmax_t totalBytes = 0;
};

class ContentChecker {
public:
    // Headroom for the drums the player adds: the song alone stays this far below full scale.
    static constexpr double MAX_PEAK_DB = -6.0;
    static constexpr double MAX_RMS_SPREAD_DB = 2.0;
    // The output stage's soft limiter bends samples above this level (-1 dBFS); music plus drums at
    // full volume may reach it only this rarely.
    static constexpr float LIMITER_KNEE = 0.891f;
    static constexpr double MAX_OVER_KNEE_SHARE = 0.001;
    static constexpr double WIN_AND_FADE_SECONDS = 0.35 + 2.0;  // last note's fade, then the song's

    // One line per violation; empty when the tree is sound.
    static std::vector<std::string> Check(const std::string& dir, ContentStats* stats = nullptr);

private:
    static void CheckCharts(const std::string& dir, ContentStats& stats, std::vector<std::string>& violations);
    static void CheckSongs(const std::string& dir, ContentStats& stats, std::vector<std::string>& violations);
    static void CheckMix(const AudioBuffer& song, const ChartReport& hardChart,
                         const std::vector<std::optional<DecodedAudio>>& padSamples, ContentStats::Song& stats);
    static void CheckSamples(const std::string& dir, std::vector<std::string>& violations);
    static void CheckEffects(const std::string& dir, std::vector<std::string>& violations);
};

}  // namespace assetgen
