#include "src/songs/songs_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/resources/preferences.h"
#include "src/songs/library_folders.h"
#include "src/songs/song_importer.h"
#include "src/songs/song_info.h"
#include "src/songs/song_scanner.h"

void SongsCommand::DefineOptions(engine::Options& options) {
    options.Define("songs", true, "DIR", "the folder of your own songs (default: songs in the data folder)");
    options.Define("song", true, "NAME",
                   "start one of your own songs (folder name or title) instead of the level's; with --stage, "
                   "--difficulty and --mode career|demo",
                   {[](std::string_view name) { return !name.empty() && name.size() <= SongInfo::MAX_TEXT; },
                    "the name of a song in the songs folder"});
    options.Define("list-songs", false, "",
                   "print your songs as tab-separated lines (title, artist, album, length in seconds, difficulties, "
                   "format, folder) and exit");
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

int SongsCommand::ListSongs(const engine::Options& options) {
    const std::filesystem::path data = DataFolder(options);
    const std::vector<LibraryRoot> roots =
        LibraryFolders::Roots(SongsFolder(options), options.Has("songs"), LibraryFolders::RememberedIn(data), data);
    std::error_code ec;
    const bool any = std::any_of(roots.begin(), roots.end(),
                                 [&](const LibraryRoot& root) { return std::filesystem::is_directory(root.path, ec); });
    if (!any) {
        std::fprintf(stderr, "list-songs: there is no songs folder at %s\n", roots.front().path.c_str());
        return 1;
    }
    const SongLibrary library = SongScanner::ScanAll(roots);
    for (const std::string& line : ListLines(library)) std::printf("%s\n", line.c_str());
    for (const SkippedSong& skipped : library.skipped) {
        std::fprintf(stderr, "skipped %s: %s\n", skipped.folder.c_str(), skipped.reason.c_str());
    }
    std::fflush(stdout);
    return 0;
}

std::vector<std::string> SongsCommand::ListLines(const SongLibrary& library) {
    // A tab or line break inside a field would split it: they become spaces.
    auto field = [](std::string text) {
        for (char& c : text) {
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        }
        return text;
    };
    std::vector<std::string> lines;
    for (const CustomSong& song : library.songs) {
        const SongInfo& info = song.info;
        lines.push_back(field(info.title) + '\t' + field(info.artist) + '\t' + field(info.album) + '\t' +
                        std::to_string(static_cast<long>(std::lround(info.lengthSeconds))) + '\t' +
                        song.difficulties + '\t' + CustomSong::FormatName(song.format) + '\t' +
                        field(song.folder.string()));
    }
    return lines;
}

std::optional<int> SongsCommand::RunIfAsked(const engine::Options& options) {
    if (options.Has("list-songs")) return ListSongs(options);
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
