// SongInfo: what the game knows of a player's song beside its files, kept in song.xml in the song's
// folder: title, artist, how far the audio lags the chart (ms) and where its preview starts (s).
// Read leniently: a missing or broken file, or a missing or odd field, leaves the default and
// never stops the song from being listed.
#pragma once

#include <filesystem>
#include <string>

class SongInfo {
public:
    static constexpr const char* FILE_NAME = "song.xml";
    static constexpr size_t MAX_TEXT = 200;

    std::string title;
    std::string artist;
    int offsetMs = 0;
    double previewSeconds = 30.0;

    // Defaults come from the folder's name; `warning` is set when the file exists but is damaged.
    static SongInfo Read(const std::filesystem::path& folder, std::string& warning);
    bool Write(const std::filesystem::path& folder, std::string& error) const;
};
