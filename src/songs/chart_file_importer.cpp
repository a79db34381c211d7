#include "src/songs/chart_file_importer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include "src/songs/chart_tempo.h"
#include "src/songs/song_ini.h"

namespace {

constexpr int DOUBLE_KICK_LANE = 32;
constexpr int CYMBAL_FLAG = 66;  // yellow; blue and green follow
constexpr double LONGEST_SONG = 30 * 60.0;
constexpr std::uint32_t MAX_RESOLUTION = 100000;

struct Line {
    std::string_view key;
    std::string_view value;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Whitespace-separated words of a value.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = Trim(text)).empty()) {
        size_t end = 0;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The file cut into its sections, each a list of "key = value" lines.
std::map<std::string, std::vector<Line>> Sections(std::string_view text) {
    std::map<std::string, std::vector<Line>> sections;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Line>* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &sections[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        const size_t equals = line.find('=');
        if (!current || equals == std::string_view::npos) continue;
        current->push_back({Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
    }
    return sections;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

double SongValue(const std::vector<Line>& song, std::string_view key, double fallback) {
    for (const Line& line : song) {
        if (line.key != key) continue;
        if (auto v = Parse<double>(Unquoted(line.value)); v && std::isfinite(*v)) return *v;
    }
    return fallback;
}

// A text field of [Song], cleaned as song.ini's are.
std::string SongText(const std::vector<Line>& song, std::string_view key) {
    for (const Line& line : song) {
        if (line.key == key) return SongIni::Clean(Unquoted(line.value));
    }
    return {};
}

struct Note {
    std::uint64_t tick;
    int lane;
};

}  // namespace

std::optional<DrumLanes::Parts> ChartFileImporter::Import(std::string_view text, const Options& options,
                                                          std::string& error, Fields* fields) {
    if (text.size() > MAX_BYTES) {
        error = "it is larger than 8 MB";
        return std::nullopt;
    }
    const auto sections = Sections(text);
    const auto song = sections.find("Song");
    if (song == sections.end()) {
        error = "it has no [Song] section";
        return std::nullopt;
    }
    const double resolution = SongValue(song->second, "Resolution", 192);
    if (resolution < 1 || resolution > MAX_RESOLUTION) {
        error = "its Resolution is not a usable number of ticks";
        return std::nullopt;
    }
    const double offset = std::clamp(SongValue(song->second, "Offset", 0), -10.0, 10.0) + options.offsetSeconds;
    if (fields) {
        const auto& s = song->second;
        *fields = {SongText(s, "Name"), SongText(s, "Artist"), SongText(s, "Album"),
                   SongText(s, "Charter"), SongText(s, "Genre"), SongText(s, "Year")};
    }

    ChartTempo tempo(static_cast<std::uint32_t>(resolution));
    if (const auto sync = sections.find("SyncTrack"); sync != sections.end()) {
        for (const Line& line : sync->second) {
            const auto tick = Parse<std::uint64_t>(line.key);
            const std::vector<std::string_view> words = Words(line.value);
            if (!tick || words.size() < 2) continue;
            const auto number = Parse<std::uint64_t>(words[1]);
            if (!number) continue;
            if (words[0] == "B" && *number > 0 && *number <= 10'000'000) {
                // Thousandths of a beat a minute to microseconds a quarter note.
                tempo.AddTempo(*tick, static_cast<std::uint32_t>(std::llround(60e9 / static_cast<double>(*number))));
            } else if (words[0] == "TS") {
                const auto power = words.size() >= 3 ? Parse<std::uint32_t>(words[2]) : std::optional<std::uint32_t>(2);
                tempo.AddSignature(*tick, static_cast<std::uint32_t>(std::min<std::uint64_t>(*number, 64)),
                                   power.value_or(2));
            }
        }
    }

    static constexpr std::array<const char*, DrumLanes::PART_COUNT> NAMES = {"ExpertDrums", "HardDrums",
                                                                             "MediumDrums", "EasyDrums"};
    std::array<std::vector<Note>, DrumLanes::PART_COUNT> notes;
    bool fiveLane = options.fiveLane;
    size_t total = 0;
    for (size_t part = 0; part < NAMES.size(); ++part) {
        const auto section = sections.find(NAMES[part]);
        if (section == sections.end()) continue;
        for (const Line& line : section->second) {
            const auto tick = Parse<std::uint64_t>(line.key);
            const std::vector<std::string_view> words = Words(line.value);
            if (!tick || words.size() < 2 || words[0] != "N") continue;
            const auto lane = Parse<int>(words[1]);
            if (!lane) continue;
            if (++total > MAX_NOTES) {
                error = "it holds more than 200000 drum notes";
                return std::nullopt;
            }
            notes[part].push_back({*tick, *lane});
            fiveLane = fiveLane || *lane == 5;
        }
    }

    DrumLanes::Parts parts;
    std::uint64_t lastTick = 0;
    for (size_t part = 0; part < notes.size(); ++part) {
        // The cymbal flags at each tick: bit 0 yellow, 1 blue, 2 green.
        std::map<std::uint64_t, unsigned> cymbals;
        for (const Note& note : notes[part]) {
            if (note.lane >= CYMBAL_FLAG && note.lane <= CYMBAL_FLAG + 2) cymbals[note.tick] |= 1u << (note.lane - CYMBAL_FLAG);
        }
        for (const Note& note : notes[part]) {
            const bool doubleKick = note.lane == DOUBLE_KICK_LANE;
            if (!doubleKick && (note.lane < 0 || note.lane > (fiveLane ? 5 : 4))) continue;
            const double time = tempo.Seconds(note.tick) + offset;
            if (time < 0 || time > LONGEST_SONG) continue;
            static constexpr std::array<DrumLane, 6> FIVE = {DrumLane::Kick, DrumLane::Red,    DrumLane::Yellow,
                                                             DrumLane::Blue, DrumLane::Orange, DrumLane::Green};
            const DrumLane lane = doubleKick ? DrumLane::Kick
                                  : fiveLane ? FIVE[static_cast<size_t>(note.lane)]
                                             : static_cast<DrumLane>(note.lane);
            bool cymbal = false;
            if (!fiveLane && note.lane >= 2 && note.lane <= 4) {
                const auto flags = cymbals.find(note.tick);
                cymbal = flags != cymbals.end() && (flags->second >> (note.lane - 2) & 1u);
            }
            const int velocity = doubleKick ? DrumLanes::DOUBLE_KICK_VELOCITY : DrumLanes::NORMAL_VELOCITY;
            parts.hits[part].push_back({DrumLanes::PadOf(lane, cymbal, fiveLane), time, velocity, false});
            lastTick = std::max(lastTick, note.tick);
        }
    }
    for (double bar : tempo.Bars(lastTick)) parts.bars.push_back(bar + offset);
    return parts;
}
