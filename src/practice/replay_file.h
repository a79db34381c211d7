// ReplayFile: the inputs of one attempt, written so that the attempt can be played again through
// the same input path. A small text file: a header line with a version, the stage that was
// played (level, stage, difficulty, mode, the random seed), then one line per press or release
// with its time on the song's clock, its pad, the device it came from and, for a device that tells
// when the strike happened (a drum kit), that moment too and, for a strike softer than full, its
// velocity. Reading is strict about
// the header and bounded in size; a line that does not parse ends the reading with an error. The
// last line is a checksum of all the others, so a file changed or cut anywhere is refused, and
// the inputs must come in time order (playback follows them in order). Files of the first
// version, which had no checksum, are still read.
// The header also holds the moment the file was written, in seconds since 1970 (UTC): the files
// kept are the newest by that moment, whatever their names say or the local clock did since.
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

    static constexpr int FULL_VELOCITY = 127;

    struct Input {
        double time = 0;  // seconds on the song's clock
        int pad = 0;
        bool press = true;
        std::string device = "touch";
        std::optional<double> at;  // the strike's own song position, when the device gave one
        int velocity = FULL_VELOCITY;  // how hard a strike with its own moment was (1 to 127)
    };

    int level = 1;
    int stage = 1;
    bool hard = false;
    std::string mode = "career";
    unsigned long long seed = 0;
    // When the file was written, in seconds since 1970 (UTC); 0 in files of the first version.
    // WriteInto fills it in with the current time when it is 0.
    long long recorded = 0;
    std::vector<Input> inputs;

    std::string ToText() const;
    static std::optional<ReplayFile> FromText(const std::string& text, std::string& error);
    static std::optional<ReplayFile> Read(const std::filesystem::path& file, std::string& error);

    // Writes the replay into the data folder's replays folder under a new name made of `stamp`,
    // then removes the oldest files beyond KEEP. Only files named as this method names them are
    // ever removed (a file the player named or copied in stays), never the one just written, and
    // "oldest" is by the moment recorded inside each file. The path written, or nothing.
    std::optional<std::filesystem::path> WriteInto(const std::filesystem::path& dataDir, const std::string& stamp) const;

private:
    static void Prune(const std::filesystem::path& folder, const std::filesystem::path& keep);
};
