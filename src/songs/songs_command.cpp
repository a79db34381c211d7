#include "src/songs/songs_command.h"

#include <cstdio>

#include "engine/resources/preferences.h"
#include "src/songs/song_importer.h"
#include "src/songs/song_info.h"

void SongsCommand::DefineOptions(engine::Options& options) {
    options.Define("songs", true, "DIR", "the folder of your own songs (default: songs in the data folder)");
    options.Define("song", true, "NAME",
                   "start one of your own songs (folder name or title) instead of the level's; with --stage, "
                   "--difficulty and --mode career|demo",
                   {[](std::string_view name) { return !name.empty() && name.size() <= SongInfo::MAX_TEXT; },
                    "the name of a song in the songs folder"});
    options.Define("import", true, "PATH",
                   "import an audio file, or a folder with an audio file and a MIDI drum chart, and exit");
}

std::filesystem::path SongsCommand::DataFolder(const engine::Options& options) {
    return options.Has("data-dir") ? std::filesystem::path(options.Get("data-dir")) : engine::DefaultDataDirectory();
}

std::filesystem::path SongsCommand::SongsFolder(const engine::Options& options) {
    if (options.Has("songs")) return options.Get("songs");
    return DataFolder(options) / "songs";
}

std::optional<int> SongsCommand::RunIfAsked(const engine::Options& options) {
    if (!options.Has("import")) return std::nullopt;
    const SongImporter::Result result = SongImporter::Import(
        options.Get("import"), SongsFolder(options), [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    if (!result.ok) {
        std::fprintf(stderr, "import: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
