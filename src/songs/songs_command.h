// SongsCommand: the songs folder's command-line side. `--import PATH` imports a song into the songs
// folder (a progress line as it goes) and ends the program; `--list-songs` prints the library, a
// tab-separated line a song, and ends it; `--songs DIR` chooses another songs folder than the one
// in the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/options.h"
#include "src/songs/song_library.h"

class SongsCommand {
public:
    static void DefineOptions(engine::Options& options);
    static std::filesystem::path SongsFolder(const engine::Options& options);
    static std::filesystem::path DataFolder(const engine::Options& options);
    // The exit status when the command line asked for an import or the list, nothing when not.
    static std::optional<int> RunIfAsked(const engine::Options& options);
    // One line a playable song: title, artist, album, seconds, difficulties, format, folder.
    static std::vector<std::string> ListLines(const SongLibrary& library);

private:
    static int ListSongs(const engine::Options& options);
};
