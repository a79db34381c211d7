#include "src/practice/replay_file.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>
#include <tuple>

#include "engine/core/options.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* MAGIC = "drumfall-replay";
constexpr int VERSION = 2;
constexpr int FIRST_VERSION = 1;  // no recorded moment
constexpr std::uintmax_t MAX_BYTES = 16u * 1024u * 1024u;

// The chart clock reads one second before the stage's first position while a stage starts, and
// never lower: no tap can come earlier than that.
constexpr double EARLIEST_TAP = -1.0;
constexpr const char* CHECKSUM = "checksum ";

// FNV-1a, 64 bits: enough to catch a changed digit or a cut line, cheap for a 16 MB file.
std::string Checksum(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// Splits off the last line, "checksum <hex>", and checks it against everything before it.
std::optional<std::string_view> CheckedBody(std::string_view text, std::string& error) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    const size_t lineStart = text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1;
    const std::string_view last = text.substr(lineStart);
    if (!last.starts_with(CHECKSUM)) {
        error = "the replay is cut short (it has no checksum line)";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, lineStart);
    if (last.substr(std::string_view(CHECKSUM).size()) != Checksum(body)) {
        error = "the replay is damaged (its checksum does not match)";
        return std::nullopt;
    }
    return body;
}

// A seed as the command line takes it: a whole number from 0 to 2^63-1, no sign.
bool ReadSeed(const std::string& text, unsigned long long& seed) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    const std::optional<long long> value = engine::Options::ParseWhole(text);
    if (!value || *value < 0) return false;
    seed = static_cast<unsigned long long>(*value);
    return true;
}

// Fields are split at white space, so a device name may hold only letters, digits and hyphens, 1
// to 32 of them. The unsigned char matters because isalnum is undefined for negative values.
bool SafeDevice(const std::string& device) {
    if (device.empty() || device.size() > 32) return false;
    return std::all_of(device.begin(), device.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// A name WriteInto makes: the stamp (digits and dashes) and ".replay".
bool OwnName(const fs::path& file) {
    const std::string stem = file.stem().string();
    return file.extension() == ".replay" && !stem.empty() &&
           std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) || c == '-'; });
}

// The moment a replay was written, from its header; for a file of the first version, which has
// none, the file's own modification time. Nothing when the file is not a replay at all.
std::optional<long long> RecordedAt(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string magic, stageLine, word;
    int version = 0;
    if (!(in >> magic >> version) || magic != MAGIC) return std::nullopt;
    if (version == VERSION) {
        long long recorded = 0;
        std::getline(in, stageLine);
        std::getline(in, stageLine);
        if (in >> word >> recorded && word == "recorded") return recorded;
        return std::nullopt;
    }
    if (version != FIRST_VERSION) return std::nullopt;
    std::error_code ec;
    const auto written = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace

std::string ReplayFile::ToText() const {
    std::ostringstream out;
    out.precision(17);
    out << MAGIC << ' ' << VERSION << '\n';
    out << "stage " << level << ' ' << stage << ' ' << (hard ? "hard" : "normal") << ' ' << mode << ' ' << seed << '\n';
    out << "recorded " << recorded << '\n';
    for (const Input& input : inputs) {
        out << (input.press ? "press " : "release ") << input.time << ' ' << input.pad << ' ' << input.device;
        if (input.at) out << ' ' << *input.at;
        // A soft strike sounds quieter: its velocity follows its moment (a full one is left out).
        if (input.at && input.velocity != FULL_VELOCITY) out << ' ' << input.velocity;
        out << '\n';
    }
    const std::string body = out.str();
    return body + CHECKSUM + Checksum(body) + '\n';
}

std::optional<ReplayFile> ReplayFile::FromText(const std::string& text, std::string& error) {
    std::istringstream head(text);
    std::string magic;
    int version = 0;
    if (!(head >> magic >> version) || magic != MAGIC) {
        error = "not a replay file";
        return std::nullopt;
    }
    if (version != VERSION && version != FIRST_VERSION) {
        error = "replay version " + std::to_string(version) + " is not known";
        return std::nullopt;
    }
    // Files of the first version carry no checksum; they are read as they are.
    std::optional<std::string_view> body = std::string_view(text);
    if (version == VERSION && !(body = CheckedBody(text, error))) return std::nullopt;
    std::istringstream in{std::string(*body)};
    in >> magic >> version;
    ReplayFile replay;
    std::string word, difficulty, seed;
    if (!(in >> word >> replay.level >> replay.stage >> difficulty >> replay.mode >> seed) || word != "stage" ||
        !ReadSeed(seed, replay.seed) ||
        replay.level < 0 || replay.level > 5 || replay.stage < 1 || replay.stage > 5 ||
        (difficulty != "hard" && difficulty != "normal") ||
        (replay.mode != "career" && replay.mode != "freeplay" && replay.mode != "practice")) {
        error = "the replay's stage line is damaged";
        return std::nullopt;
    }
    replay.hard = difficulty == "hard";
    std::string rest;
    std::getline(in, rest);  // the end of the stage line
    int line = 2;
    if (version == VERSION) {
        ++line;
        if (!(in >> word >> replay.recorded) || word != "recorded" || replay.recorded < 0) {
            error = "the replay's recorded line is damaged";
            return std::nullopt;
        }
        std::getline(in, rest);
    }
    for (std::string text; std::getline(in, text);) {
        ++line;
        if (text.empty()) continue;
        std::istringstream fields(text);
        Input input;
        double at = 0;
        const bool read = static_cast<bool>(fields >> word >> input.time >> input.pad >> input.device);
        if (read && fields >> at) {
            input.at = at;
            if (int velocity = 0; fields >> velocity) input.velocity = velocity;
        }
        const bool atValid = !input.at || (std::isfinite(*input.at) && *input.at >= -10);
        const bool velocityValid = input.velocity >= 1 && input.velocity <= FULL_VELOCITY;
        if (!read || (word != "press" && word != "release") || !std::isfinite(input.time) || input.time < EARLIEST_TAP ||
            input.pad < 0 || input.pad > 5 || !SafeDevice(input.device) || !atValid || !velocityValid ||
            !(fields >> std::ws).eof()) {
            error = "line " + std::to_string(line) + " of the replay is damaged";
            return std::nullopt;
        }
        input.press = word == "press";
        // Playback walks the inputs in order and waits for each one's time: one out of order
        // would hold back every input after it.
        if (!replay.inputs.empty() && input.time < replay.inputs.back().time) {
            error = "line " + std::to_string(line) + " of the replay is out of time order";
            return std::nullopt;
        }
        if (replay.inputs.size() >= MAX_EVENTS) {
            error = "the replay holds too many inputs";
            return std::nullopt;
        }
        replay.inputs.push_back(input);
    }
    return replay;
}

std::optional<ReplayFile> ReplayFile::Read(const fs::path& file, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    if (size > MAX_BYTES) {
        error = file.string() + " is larger than 16 MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromText(text, error);
}

std::optional<fs::path> ReplayFile::WriteInto(const fs::path& dataDir, const std::string& stamp) const {
    if (recorded == 0) {
        ReplayFile stamped = *this;
        stamped.recorded = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
        return stamped.WriteInto(dataDir, stamp);
    }
    const fs::path folder = dataDir / FOLDER;
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path file = folder / (stamp + ".replay");
    for (int n = 2; fs::exists(file, ec) && n < 1000; ++n) file = folder / (stamp + "-" + std::to_string(n) + ".replay");
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << ToText();
        out.close();
        if (!out.good()) {
            fs::remove(tmp, ec);
            return std::nullopt;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return std::nullopt;
    }
    Prune(folder, file);
    return file;
}

void ReplayFile::Prune(const fs::path& folder, const fs::path& keep) {
    struct Kept {
        long long recorded;
        fs::path file;
    };
    std::vector<Kept> own;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || !OwnName(entry.path()) || entry.path() == keep) continue;
        if (auto at = RecordedAt(entry.path())) own.push_back({*at, entry.path()});
    }
    // The one just written counts among the kept, as the newest.
    if (own.size() + 1 <= KEEP) return;
    std::sort(own.begin(), own.end(),
              [](const Kept& a, const Kept& b) { return std::tie(a.recorded, a.file) < std::tie(b.recorded, b.file); });
    for (size_t k = 0; k + KEEP < own.size() + 1; ++k) fs::remove(own[k].file, ec);
}
