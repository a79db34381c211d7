#include "src/songs/song_ini.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>


namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::string SongIni::Clean(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\t') out.push_back(' ');
        else if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
    }
    if (out.size() > MAX_TEXT) {
        size_t cut = MAX_TEXT;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

namespace {

std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> Flag(std::string_view text) {
    const std::string value = Lower(text);
    if (value == "true" || value == "1" || value == "yes") return true;
    if (value == "false" || value == "0" || value == "no") return false;
    return std::nullopt;
}

void Apply(SongIni& ini, const std::string& key, std::string_view value) {
    if (key == "name" || key == "title") ini.name = SongIni::Clean(value);
    else if (key == "artist") ini.artist = SongIni::Clean(value);
    else if (key == "album") ini.album = SongIni::Clean(value);
    else if (key == "genre") ini.genre = SongIni::Clean(value);
    else if (key == "year") ini.year = SongIni::Clean(value);
    else if (key == "charter" || (key == "frets" && ini.charter.empty())) ini.charter = SongIni::Clean(value);
    else if (key == "song_length") ini.songLengthMs = Number(value);
    else if (key == "preview_start_time") ini.previewStartMs = Number(value);
    else if (key == "delay") ini.delayMs = Number(value);
    else if (key == "pro_drums") ini.proDrums = Flag(value);
    else if (key == "five_lane_drums") ini.fiveLaneDrums = Flag(value);
    else if (key == "diff_drums") {
        if (auto v = Number(value); v && *v >= -1 && *v <= 100) ini.diffDrums = static_cast<int>(*v);
    }
}

}  // namespace

SongIni SongIni::Parse(std::string_view text) {
    SongIni ini;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool inSong = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            inSong = Lower(Trim(line.substr(1, line.find(']') - 1))) == "song";
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSong || equals == std::string_view::npos) continue;
        Apply(ini, Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)));
    }
    return ini;
}

std::optional<SongIni> SongIni::Read(const std::filesystem::path& folder, std::string& warning) {
    const std::filesystem::path file = folder / FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    if (std::filesystem::file_size(file, ec) > MAX_BYTES || ec) {
        warning = "song.ini is larger than 64 KB; it is ignored";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        warning = "song.ini cannot be read; it is ignored";
        return std::nullopt;
    }
    return Parse(text);
}
