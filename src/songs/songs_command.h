// SongsCommand: the songs folder's command-line side. `--import PATH` imports a song into the songs
// folder (a progress line as it goes) and ends the program; `--songs DIR` chooses another songs
// folder than the one in the data folder.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/options.h"

class SongsCommand {
public:
    static void DefineOptions(engine::Options& options);
    static std::filesystem::path SongsFolder(const engine::Options& options);
    static std::filesystem::path DataFolder(const engine::Options& options);
    // The exit status when the command line asked for an import, nothing when it did not.
    static std::optional<int> RunIfAsked(const engine::Options& options);
};
