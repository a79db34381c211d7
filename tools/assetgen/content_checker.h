// Checks a generated content tree against the rules the game relies on: the charts (see
// ChartChecker), each song's format, length, peak and loudness, the pads' samples starting on
// their first frame, and every effect present, decodable and unclipped, the menu loop seamless.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/chart_checker.h"

namespace assetgen {

struct ContentStats {
    struct Song {
        std::string path;
        double seconds = 0;
        double bpm = 0;
        double peakDb = 0;
        double rmsDb = 0;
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
    static constexpr double MAX_PEAK_DB = -1.0;
    static constexpr double MAX_RMS_SPREAD_DB = 2.0;
    static constexpr double WIN_AND_FADE_SECONDS = 0.35 + 2.0;  // last note's fade, then the song's

    // One line per violation; empty when the tree is sound.
    static std::vector<std::string> Check(const std::string& dir, ContentStats* stats = nullptr);

private:
    static void CheckCharts(const std::string& dir, ContentStats& stats, std::vector<std::string>& violations);
    static void CheckSongs(const std::string& dir, ContentStats& stats, std::vector<std::string>& violations);
    static void CheckSamples(const std::string& dir, std::vector<std::string>& violations);
    static void CheckEffects(const std::string& dir, std::vector<std::string>& violations);
};

}  // namespace assetgen
