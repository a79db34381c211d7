// Fuzz target: an audio file given to the import without a chart, decoded to one channel and
// charted. The audio is cut to its first twelfth of a second (17 band-power frames at any
// rate) so each input stays cheap: the charter's work grows with the length, its code paths do
// not. What it charts must be hits on the six pads in time order within the audio, and a MIDI file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/songs/auto_charter.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::NoLeakScanPerInput(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    std::string error;
    std::optional<MonoAudio> mono = AutoCharter::DecodeMono(std::vector<std::uint8_t>(data, data + size), error);
    if (!mono) return 0;
    if (mono->sampleRate <= 0) fuzz::Broken();
    const std::size_t most = static_cast<std::size_t>(mono->sampleRate) / 12;
    if (mono->samples.size() > most) mono->samples.resize(most);
    for (float& sample : mono->samples) {
        if (!std::isfinite(sample)) fuzz::Broken();
    }
    const double seconds = static_cast<double>(mono->samples.size()) / mono->sampleRate;
    const AutoCharter::Result made = AutoCharter::Chart(*mono);
    double last = 0;
    for (const ChartHit& hit : made.chart.hits) {
        if (hit.pad < 0 || hit.pad > 5 || !std::isfinite(hit.time) || hit.time < last || hit.time > seconds + 1)
            fuzz::Broken();
        last = hit.time;
    }
    if (!std::isfinite(made.bpm)) fuzz::Broken();
    const std::vector<std::uint8_t> midi = AutoCharter::ToGeneralMidi(made.chart, made.beats);
    if (midi.empty()) fuzz::Broken();
    return 0;
}
