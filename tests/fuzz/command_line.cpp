// Fuzz target: the program's command line, one argument per NUL-separated piece, through every
// option the program defines and then the stage request built from them. Whatever parses must
// give in-range values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/options.h"
#include "src/core/constants.h"
#include "src/scenes/command_line_start.h"
#include "src/scenes/scene_registry.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    engine::Options options;
    options.DefineEngineOptions();
    engine::AudioSystem::DefineOptions(options);
    SceneRegistry::DefineOptions(options);
    std::string error;
    if (!options.Parse(args, error)) {
        if (error.empty()) fuzz::Broken();
        return 0;
    }
    if (options.Has("frames") && options.GetInt("frames", -1) < 0) fuzz::Broken();
    if (options.Has("seconds") && options.GetDouble("seconds", -1.0) < 0.0) fuzz::Broken();
    const auto request = CommandLineStart::Parse(options, error);
    if (request) {
        if (request->level < 1 || request->level > Constants::GameModel::LEVEL_COUNT) fuzz::Broken();
        if (request->stage < 1 || request->stage > Constants::GameModel::STAGE_COUNT) fuzz::Broken();
    } else if (options.Has("level")) {
        fuzz::Broken();  // every value the options let through makes a request
    }
    return 0;
}
