// SongImporter: brings a player's song into the songs folder. The source is an audio file, or a
// folder holding an audio file and, optionally, a General MIDI drum chart. The song gets its own
// new folder (nothing already there is overwritten); without a chart the importer charts the audio
// itself and writes the chart beside it as drums.mid. Everything is checked before the folder is
// made, so a failed import leaves nothing behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class SongImporter {
public:
    using Progress = std::function<void(const std::string& line)>;
    static constexpr std::uintmax_t MAX_AUDIO_BYTES = 512ull * 1024 * 1024;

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
