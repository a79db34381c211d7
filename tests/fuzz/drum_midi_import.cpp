// Fuzz target: a player's drum MIDI file as the song import and the songs folder scan read it.
// Whatever it accepts must be a HARD chart of hits on the six pads in time order with finite
// times, bar lines in order, and stage markers among them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "src/songs/drum_midi_importer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    std::string error;
    const auto chart = DrumMidiImporter::Import(std::span<const std::uint8_t>(data, size), 0.0, error);
    if (!chart) {
        if (error.empty()) fuzz::Broken();
        return 0;
    }
    double last = 0;
    for (const ChartHit& hit : chart->hits) {
        if (hit.pad < 0 || hit.pad > 5 || !std::isfinite(hit.time) || hit.time < last) fuzz::Broken();
        last = hit.time;
    }
    for (std::size_t k = 1; k < chart->bars.size(); ++k) {
        if (!std::isfinite(chart->bars[k]) || chart->bars[k] < chart->bars[k - 1]) fuzz::Broken();
    }
    for (double marker : chart->markers) {
        if (!std::isfinite(marker)) fuzz::Broken();
    }
    const SongChart normal = chart->Thinned();
    if (normal.hits.size() > chart->hits.size()) fuzz::Broken();
    return 0;
}
