// Fuzz target: a file given to --input-midi, read as a kit's stream and played through once, as a
// stage does, with a jump back (a rescue) halfway. What it plays must be whole messages in time
// order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/devices/midi_file_input.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    MidiFileInput input;
    std::string error;
    if (!input.LoadBytes(std::vector<std::uint8_t>(data, data + size), error)) {
        if (error.empty()) fuzz::Broken();
        return 0;
    }
    double last = -1e300;
    for (const MidiFileInput::Message& message : input.Messages()) {
        if (!std::isfinite(message.seconds) || message.seconds < last) fuzz::Broken();
        last = message.seconds;
    }
    std::size_t played = 0;
    auto count = [&](const MidiFileInput::Message&) { ++played; };
    const double end = input.Messages().empty() ? 1.0 : std::min(input.Messages().back().seconds, 3600.0) + 1.0;
    for (double at = 0.0; at <= end; at += end / 16) input.Play(at, count);
    input.Play(end / 2, count);
    input.Play(end, count);
    if (played > 2 * input.Messages().size()) fuzz::Broken();
    return 0;
}
