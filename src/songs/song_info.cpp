#include "src/songs/song_info.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "src/songs/song_ini.h"

namespace {

constexpr int MAX_OFFSET_MS = 10000;
constexpr std::uintmax_t MAX_FILE_BYTES = 64 * 1024;

std::string Clean(std::string text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 || c == '\t') out.push_back(static_cast<char>(c));
    }
    if (out.size() > SongInfo::MAX_TEXT) out.resize(SongInfo::MAX_TEXT);
    return out;
}

}  // namespace

namespace {

void ApplyIni(SongInfo& info, const SongIni& ini) {
    if (!ini.name.empty()) {
        info.title = ini.name;
        info.titleFromFolder = false;
    }
    if (!ini.artist.empty()) info.artist = ini.artist;
    info.album = ini.album;
    info.genre = ini.genre;
    info.year = ini.year;
    info.charter = ini.charter;
    if (ini.songLengthMs && *ini.songLengthMs > 0 && *ini.songLengthMs < 3600e3) info.lengthSeconds = *ini.songLengthMs / 1000;
    if (ini.previewStartMs && *ini.previewStartMs >= 0 && *ini.previewStartMs < 3600e3)
        info.previewSeconds = *ini.previewStartMs / 1000;
    if (ini.delayMs) info.offsetMs = static_cast<int>(std::clamp<double>(*ini.delayMs, -MAX_OFFSET_MS, MAX_OFFSET_MS));
    if (ini.diffDrums) info.diffDrums = *ini.diffDrums;
    info.proDrums = ini.proDrums;
    info.fiveLane = ini.fiveLaneDrums.value_or(false);
}

}  // namespace

SongInfo SongInfo::Read(const std::filesystem::path& folder, std::string& warning) {
    SongInfo info = ReadXml(folder, warning);
    if (std::optional<SongIni> ini = SongIni::Read(folder, warning)) ApplyIni(info, *ini);
    return info;
}

SongInfo SongInfo::ReadXml(const std::filesystem::path& folder, std::string& warning) {
    SongInfo info;
    info.title = Clean(folder.filename().string());
    const std::filesystem::path file = folder / FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return info;
    if (std::filesystem::file_size(file, ec) > MAX_FILE_BYTES) {
        warning = "song.xml is larger than 64 KB; using defaults";
        return info;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed) {
        warning = std::string("song.xml cannot be read (") + parsed.description() + "); using defaults";
        return info;
    }
    // Any root element will do: only the fields matter.
    const pugi::xml_node root = doc.document_element();
    if (auto v = Clean(root.child_value("Title")); !v.empty()) {
        info.title = v;
        info.titleFromFolder = false;
    }
    info.artist = Clean(root.child_value("Artist"));
    if (pugi::xml_node n = root.child("OffsetMs")) {
        const double v = n.text().as_double(0);
        if (std::isfinite(v)) info.offsetMs = static_cast<int>(std::clamp<double>(v, -MAX_OFFSET_MS, MAX_OFFSET_MS));
    }
    if (pugi::xml_node n = root.child("PreviewSeconds")) {
        const double v = n.text().as_double(30.0);
        if (std::isfinite(v) && v >= 0 && v < 3600) info.previewSeconds = v;
    }
    return info;
}

bool SongInfo::Write(const std::filesystem::path& folder, std::string& error) const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("Song");
    root.append_child("Title").text() = title.c_str();
    root.append_child("Artist").text() = artist.c_str();
    root.append_child("OffsetMs").text() = offsetMs;
    root.append_child("PreviewSeconds").text() = previewSeconds;
    const std::filesystem::path tmp = folder / (std::string(FILE_NAME) + ".tmp");
    if (!doc.save_file(tmp.c_str(), "  ")) {
        error = "cannot write " + tmp.string();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, folder / FILE_NAME, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        error = "cannot write " + (folder / FILE_NAME).string();
        return false;
    }
    return true;
}
