#include "engine/resources/preferences.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <fcntl.h>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace fs = std::filesystem;

static constexpr uintmax_t MAX_STORE_BYTES = 64u * 1024u * 1024u;

fs::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "drumfall";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/drumfall";
    return fs::current_path() / ".drumfall";
}

bool Preferences::ReadFile(const fs::path& file, std::map<std::string, std::string, std::less<>>& out) {
    auto bytes = ReadFileBytes(file, MAX_STORE_BYTES);
    if (!bytes) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default | pugi::parse_ws_pcdata_single))
        return false;
    pugi::xml_node root = doc.child("preferences");
    if (!root) return false;
    out.clear();
    for (pugi::xml_node entry : root.children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        out[key.value()] = entry.text().get();
    }
    return true;
}

void Preferences::KeepAside(const fs::path& file) {
    std::error_code ec;
    fs::path aside = file;
    aside += ".broken";
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".broken" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Warning(Log::Cat("preferences: could not move ", file.string(), " aside: ", ec.message()));
    } else {
        Log::Warning(Log::Cat("preferences: kept the unreadable file as ", aside.string()));
    }
}

bool Preferences::Load(const fs::path& dir) {
    directory = dir;
    values.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path main = FilePath();
    const fs::path backup = BackupPath();
    const bool mainExists = fs::exists(main, ec);
    if (mainExists && ReadFile(main, values)) return true;
    if (mainExists) {
        Log::Warning(Log::Cat("preferences: ", main.string(), " cannot be read"));
        KeepAside(main);
    }
    if (fs::exists(backup, ec)) {
        if (ReadFile(backup, values)) {
            Log::Warning("preferences: restored from the backup");
            return true;
        }
        Log::Warning(Log::Cat("preferences: the backup ", backup.string(), " cannot be read either"));
        KeepAside(backup);
    }
    if (mainExists) Log::Warning("preferences: starting with an empty store");
    values.clear();
    return false;
}

static bool WriteDurably(const fs::path& file, const std::string& text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool flushed = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    const bool closed = std::fclose(out) == 0;
    return written && flushed && closed;
}

bool Preferences::Save() {
    if (directory.empty()) {
        Log::Error("preferences: Save() before Load(); nothing written");
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("preferences");
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.text().set(value.c_str());
    }
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);

    std::error_code ec;
    fs::create_directories(directory, ec);
    const fs::path main = FilePath();
    const fs::path temp = directory / "preferences.xml.tmp";
    if (!WriteDurably(temp, text.str())) {
        Log::Error(Log::Cat("preferences: could not write ", temp.string()));
        return false;
    }
    // The previous store becomes the backup before the new one replaces it, so a crash at any
    // point leaves at least one readable file.
    std::map<std::string, std::string, std::less<>> check;
    if (fs::exists(main, ec) && ReadFile(main, check)) {
        const fs::path backupTemp = directory / "preferences.xml.bak.tmp";
        fs::copy_file(main, backupTemp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(backupTemp, BackupPath(), ec);
    }
    fs::rename(temp, main, ec);
    if (ec) {
        Log::Error(Log::Cat("preferences: could not replace ", main.string(), ": ", ec.message()));
        return false;
    }
    if (int fd = ::open(directory.c_str(), O_RDONLY); fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
    return true;
}

bool Preferences::HasKey(std::string_view key) { return values.find(key) != values.end(); }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    auto it = values.find(key);
    return it == values.end() ? std::string(fallback) : it->second;
}

void Preferences::SetString(std::string_view key, std::string_view value) { values[std::string(key)] = value; }

void Preferences::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

void Preferences::DeleteAll() { values.clear(); }

}  // namespace engine
