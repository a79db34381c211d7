// CustomSong: one of the player's songs as the library lists it: where its folder is, which of its
// files are its audio (the mix and the stems) and its chart, its album picture, what the chart
// holds and what its song.ini (or song.xml, or the audio's tags) says of it. SkippedSong: a folder
// that cannot be played, and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "src/songs/song_info.h"

enum class SongFormat : std::uint8_t { GameMidi, PartDrums, ChartFile, Automatic };

struct CustomSong {
    // The most songs (and folders skipped) a library lists.
    static constexpr size_t MAX_LISTED = 50000;

    std::filesystem::path folder;
    std::string audioFile;     // the main audio file's name (the mix, or the first stem)
    std::string chartFile;     // the chart file's name; empty for an automatic chart
    std::string stems;         // every audio file that plays, names joined by '/'
    std::string art;           // the album picture's name, empty without one
    std::string difficulties;  // the chart's parts, hardest first ("expert hard"), or "auto"
    SongInfo info;
    SongFormat format = SongFormat::GameMidi;

    std::filesystem::path Audio() const { return folder / audioFile; }
    std::filesystem::path Chart() const { return chartFile.empty() ? std::filesystem::path() : folder / chartFile; }
    std::vector<std::string> Stems() const;
    // The stems that are the drum part alone (drums.ogg, drums_1.ogg ...), none for a single mix.
    std::vector<std::string> DrumStems() const;
    std::vector<std::string> BackingStems() const;
    static const char* FormatName(SongFormat format);
};

struct SkippedSong {
    std::filesystem::path folder;
    std::string reason;
};
