// ReplayFile: the inputs of one attempt, written so that the attempt can be played again through
// the same input path. A small text file: a header line with a version, the stage that was
// played (level, stage, difficulty, mode, the random seed), then one line per press or release
// with its time on the song's clock, its pad, the device it came from and, for a device that tells
// when the strike happened (a drum kit), that moment too. Reading is strict about
// the header and bounded in size; a line that does not parse ends the reading with an error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ReplayFile {
public:
    static constexpr const char* FOLDER = "replays";
    static constexpr size_t KEEP = 50;
    static constexpr size_t MAX_EVENTS = 200000;

    struct Input {
        double time = 0;  // seconds on the song's clock
        int pad = 0;
        bool press = true;
        std::string device = "touch";
        std::optional<double> at;  // the strike's own song position, when the device gave one
        int velocity = 127;        // how hard a strike with its own moment was (1 to 127)
    };

    int level = 1;
    int stage = 1;
    bool hard = false;
    std::string mode = "career";
    unsigned long long seed = 0;
    std::vector<Input> inputs;

    std::string ToText() const;
    static std::optional<ReplayFile> FromText(const std::string& text, std::string& error);
    static std::optional<ReplayFile> Read(const std::filesystem::path& file, std::string& error);

    // Writes the replay into the data folder's replays folder under a new name made of `stamp`,
    // then removes the oldest files beyond KEEP. The path written, or nothing.
    std::optional<std::filesystem::path> WriteInto(const std::filesystem::path& dataDir, const std::string& stamp) const;
};
