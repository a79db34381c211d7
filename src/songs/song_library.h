// SongLibrary: the player's songs, read where they lie and never written to. A song is a folder
// holding its audio (one file, or stems that play together: song, drums, guitar, bass, ...) and
// its drum chart in one of the layouts players keep:
//   - the game's own: a General MIDI drum file beside song.xml (what --import writes);
//   - notes.mid with a PART DRUMS track, or notes.chart with drum sections, and song.ini;
//   - no drum part at all: the game charts the drum stem (or the whole mix) when it is played.
// Folders are found at any depth below the songs folder (players sort them by artist or pack).
// Examining lists the songs that can be played and, for every folder that cannot, why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/songs/custom_song.h"
#include "src/songs/song_chart.h"
#include "src/songs/song_info.h"

class SongFolder;

class SongLibrary {
public:
    static constexpr const char* FOLDER_NAME = "songs";
    static constexpr size_t MAX_SONGS = CustomSong::MAX_LISTED;
    static constexpr int MAX_DEPTH = 6;

    std::vector<CustomSong> songs;     // by title
    std::vector<SkippedSong> skipped;  // by folder name

    // --songs DIR when given, else the songs folder inside the data folder.
    static std::filesystem::path DefaultFolder(const std::filesystem::path& dataDir);
    // Every song folder below `folder`, read on the calling thread. `cacheFile`, when given, is
    // read first and written after, so unchanged folders are not read again.
    static SongLibrary Scan(const std::filesystem::path& folder, const std::filesystem::path& cacheFile = {});

    struct Examined {
        std::optional<CustomSong> song;
        std::string reason;  // why it cannot be played, when `song` is empty
    };
    // Reads one folder: its files, song.ini or song.xml, and its chart (both difficulties built).
    static Examined Examine(const std::filesystem::path& folder);
    static Examined Examine(const SongFolder& listing);

    // The audio file of a folder: the first, by name, with a supported extension.
    static std::optional<std::filesystem::path> FindAudio(const std::filesystem::path& folder);
    static std::optional<std::filesystem::path> FindMidi(const std::filesystem::path& folder);
    // Why the game could not play the file (unreadable, no audio, or beyond the length, channels,
    // rate or size the clip loader takes), from its header; empty when it could. `seconds`, when
    // given, gets the file's length.
    static std::string CheckAudio(const std::filesystem::path& file, double* seconds = nullptr);

    struct Charts {
        SongChart hard;
        SongChart normal;
    };
    // Both difficulties of a song, or nothing and the reason. An automatic chart is made once and
    // kept in the generated-charts folder (in the data folder, never the song's).
    static std::optional<Charts> LoadCharts(const CustomSong& song, std::string& error);
    static void SetGeneratedChartsFolder(std::filesystem::path folder) { generatedCharts = std::move(folder); }
    static const std::filesystem::path& GeneratedChartsFolder() { return generatedCharts; }

    // Sorts the songs by title and the skipped folders by name.
    void Sort();

private:
    static inline std::filesystem::path generatedCharts;
};
