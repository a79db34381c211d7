// assetgen: generates Drumfall's charts, songs, drum samples and effects into a resource folder,
// or checks such a folder.
//   assetgen DIR            generate into DIR (skipped when DIR is already up to date)
//   assetgen --force DIR    generate even when DIR is up to date
//   assetgen --check DIR    check DIR; one line per violation, exit code 1 if there is any
//   assetgen --stats DIR    print the songs' lengths and loudness and the charts' notes per pad
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/assetgen/content_checker.h"
#include "tools/assetgen/content_generator.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: assetgen [--force | --check | --stats] DIR\n");
    return 2;
}

void PrintStats(const assetgen::ContentStats& stats) {
    for (const auto& song : stats.songs) {
        std::printf(
            "%s: %.2f s at %.2f BPM, peak %.2f dBFS, RMS %.2f dBFS; with the HARD chart's drums: peak %.2f "
            "dBFS, %zu samples (%.4f %%) past the limiter's knee\n",
            song.path.c_str(), song.seconds, song.bpm, song.peakDb, song.rmsDb, song.mixPeakDb, song.overKnee,
            100.0 * song.overKneeShare);
    }
    static const char* PADS[] = {"kick", "snare", "hi-hat", "tom", "crash", "computer"};
    for (const auto& chart : stats.charts) {
        std::printf("%s: %d notes (", chart.path.c_str(), chart.report.playableNotes);
        for (int pad = 0; pad < PAD_COUNT; ++pad) {
            std::printf("%s%s %d", pad == 0 ? "" : ", ", PADS[pad],
                        chart.report.notesPerPad[static_cast<std::size_t>(pad)]);
        }
        std::printf("), last due at %.2f s\n", chart.report.lastDue);
    }
    std::printf("total size: %.1f MB\n", stats.totalBytes / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], "--check") == 0 || std::strcmp(argv[1], "--stats") == 0)) {
        assetgen::ContentStats stats;
        const std::vector<std::string> violations = assetgen::ContentChecker::Check(argv[2], &stats);
        if (std::strcmp(argv[1], "--stats") == 0) PrintStats(stats);
        for (const std::string& violation : violations) std::printf("%s\n", violation.c_str());
        if (std::strcmp(argv[1], "--check") == 0) {
            std::printf("assetgen --check: %zu violation%s in %s\n", violations.size(),
                        violations.size() == 1 ? "" : "s", argv[2]);
        }
        return violations.empty() ? 0 : 1;
    }
    assetgen::GenerateOptions options;
    if (argc == 3 && std::strcmp(argv[1], "--force") == 0) {
        options.outDir = argv[2];
        std::error_code ignored;
        std::filesystem::remove(options.outDir + "/" + assetgen::ContentGenerator::FINGERPRINT_FILE, ignored);
    } else if (argc == 2 && argv[1][0] != '-') {
        options.outDir = argv[1];
    } else {
        return Usage();
    }
    return assetgen::ContentGenerator::Run(options);
}
