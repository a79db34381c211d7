// SongImporter: brings a player's song into the songs folder. The source is an audio file, or a
// folder holding an audio file and, optionally, a General MIDI drum chart. The song gets its own
// new folder (nothing already there is overwritten); without a chart the importer charts the audio
// itself and writes the chart beside it as drums.mid. Everything is checked before anything is
// written, and the song is put together in a work folder (WORK_PREFIX...) that is renamed to the
// song's name when complete, so a failed or killed import leaves no half song. The same files
// imported again find the folder they went to the first time. Audio the game could not play (too
// long, too large, an unknown format) is refused whichever way it comes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class SongImporter {
public:
    using Progress = std::function<void(const std::string& line)>;
    static constexpr std::uintmax_t MAX_AUDIO_BYTES = 512ull * 1024 * 1024;
    // Work folders in the songs folder begin with this; the scan passes over them.
    static constexpr const char* WORK_PREFIX = ".import-";

    struct Result {
        bool ok = false;
        std::string error;
        std::filesystem::path folder;  // the new song folder
        bool charted = false;          // the chart was made from the audio
        size_t hardNotes = 0, normalNotes = 0;
    };

    static Result Import(const std::filesystem::path& source, const std::filesystem::path& songsFolder,
                         const Progress& progress = {});
    // A folder name made of the letters, digits, '-' and '_' of `title`, never empty.
    static std::string FolderName(const std::string& title);
};
