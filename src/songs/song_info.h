// SongInfo: what the game knows of a player's song beside its files: title, artist, how far the
// audio lags the chart (ms) and where its preview starts (s), from the game's own song.xml; album,
// genre, year, charter, length and the drum part's rating and kind from a community song.ini,
// whose fields win over song.xml's where both are set. Read leniently: a missing or broken file,
// or a missing or odd field, leaves the default and never stops the song from being listed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "src/songs/song_ini.h"

class SongInfo {
public:
    static constexpr const char* FILE_NAME = "song.xml";
    static constexpr size_t MAX_TEXT = SongIni::MAX_TEXT;

    std::string title;
    std::string artist;
    int offsetMs = 0;
    double previewSeconds = 30.0;
    std::string album, genre, year, charter;
    double lengthSeconds = 0;   // 0: not known yet (the audio's length is used then)
    int diffDrums = -1;         // the charter's rating of the drum part, -1 when none is given
    std::optional<bool> proDrums;
    bool fiveLane = false;
    bool titleFromFolder = true;  // neither file named the song

    // Defaults come from the folder's name; `warning` is set when a file exists but is damaged.
    static SongInfo Read(const std::filesystem::path& folder, std::string& warning);
    // song.xml alone.
    static SongInfo ReadXml(const std::filesystem::path& folder, std::string& warning);
    bool Write(const std::filesystem::path& folder, std::string& error) const;
};
