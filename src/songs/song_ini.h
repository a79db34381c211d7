// SongIni: the song.ini that community song folders carry beside their chart. Only the [song]
// section is read; keys are matched without regard to letter case, values are trimmed, and a
// field that is missing or cannot be read stays unset. Text values lose control characters and
// are cut to MAX_TEXT, so nothing odd from the file reaches the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class SongIni {
public:
    static constexpr const char* FILE_NAME = "song.ini";
    static constexpr std::uintmax_t MAX_BYTES = 64 * 1024;
    // The longest text kept of a field, in bytes.
    static constexpr size_t MAX_TEXT = 200;

    std::string name, artist, album, genre, year, charter;
    std::optional<double> songLengthMs;
    std::optional<double> previewStartMs;
    std::optional<double> delayMs;
    std::optional<bool> proDrums;
    std::optional<bool> fiveLaneDrums;
    std::optional<int> diffDrums;  // -1 (no drum part) .. 6

    static SongIni Parse(std::string_view text);
    // A text value as it is kept: tabs as spaces, no other control characters, at most MAX_TEXT
    // bytes, never cut inside a UTF-8 sequence.
    static std::string Clean(std::string_view text);
    // Nothing when the folder has no song.ini; `warning` is set when it exists but cannot be used.
    static std::optional<SongIni> Read(const std::filesystem::path& folder, std::string& warning);
};
