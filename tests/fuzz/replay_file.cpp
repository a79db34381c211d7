// Fuzz target: a replay file as --replay reads it. Whatever it accepts must be a stage the game
// has, inputs in time order on the six pads with finite times, and must read back the same after
// being written again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "src/practice/replay_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    std::string error;
    const auto replay = ReplayFile::FromText(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!replay) {
        if (error.empty()) fuzz::Broken();
        return 0;
    }
    if (replay->level < 0 || replay->level > 5 || replay->stage < 1 || replay->stage > 5) fuzz::Broken();
    double last = -1e300;
    for (const ReplayFile::Input& input : replay->inputs) {
        if (!std::isfinite(input.time) || input.time < last || input.pad < 0 || input.pad > 5) fuzz::Broken();
        if (input.at && !std::isfinite(*input.at)) fuzz::Broken();
        last = input.time;
    }
    ReplayFile stamped = *replay;
    if (stamped.recorded == 0) stamped.recorded = 1;  // a file of the first version has none
    const auto again = ReplayFile::FromText(stamped.ToText(), error);
    if (!again || again->inputs.size() != replay->inputs.size() || again->seed != replay->seed) fuzz::Broken();
    for (std::size_t k = 0; k < replay->inputs.size(); ++k) {
        if (again->inputs[k].time != replay->inputs[k].time || again->inputs[k].pad != replay->inputs[k].pad)
            fuzz::Broken();
    }
    return 0;
}
