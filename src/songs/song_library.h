// SongLibrary: the player's songs folder. Each song is a folder holding one audio file (OGG, MP3,
// FLAC or WAV), a General MIDI drum chart (the player's own, or the one the importer wrote) and
// song.xml. Scanning lists the songs that can be played and, for every folder that cannot, why;
// nothing in the folder is changed by a scan.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/songs/song_chart.h"
#include "src/songs/song_info.h"

struct CustomSong {
    std::filesystem::path folder;
    std::filesystem::path audio;
    std::filesystem::path chart;
    SongInfo info;
};

struct SkippedSong {
    std::filesystem::path folder;
    std::string reason;
};

class SongLibrary {
public:
    static constexpr const char* FOLDER_NAME = "songs";
    static constexpr size_t MAX_SONGS = 500;

    std::vector<CustomSong> songs;     // by title
    std::vector<SkippedSong> skipped;  // by folder name

    // --songs DIR when given, else the songs folder inside the data folder.
    static std::filesystem::path DefaultFolder(const std::filesystem::path& dataDir);
    static SongLibrary Scan(const std::filesystem::path& folder);

    // The audio file of a folder: the first, by name, with a supported extension.
    static std::optional<std::filesystem::path> FindAudio(const std::filesystem::path& folder);
    static std::optional<std::filesystem::path> FindMidi(const std::filesystem::path& folder);
    // Why the game could not play the file (unreadable, no audio, or beyond the length, channels,
    // rate or size the clip loader takes), from its header; empty when it could.
    static std::string CheckAudio(const std::filesystem::path& file);

    struct Charts {
        SongChart hard;
        SongChart normal;
    };
    // Both difficulties of a song, or nothing and the reason.
    static std::optional<Charts> LoadCharts(const CustomSong& song, std::string& error);
};
