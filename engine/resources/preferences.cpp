#include "engine/resources/preferences.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include "engine/core/app_identity.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace fs = std::filesystem;

static constexpr uintmax_t MAX_STORE_BYTES = 64u * 1024u * 1024u;

fs::path DefaultDataDirectory() {
    const std::string& folder = AppIdentity::Current().folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / folder;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / folder;
    return fs::current_path() / ("." + folder);
}

bool Preferences::ReadFile(const fs::path& file, std::map<std::string, std::string, std::less<>>& out) {
    auto bytes = ReadFileBytes(file, MAX_STORE_BYTES);
    return bytes && ParseDocument(*bytes, out);
}

bool Preferences::ParseDocument(std::span<const uint8_t> bytes, std::map<std::string, std::string, std::less<>>& out) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single))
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

// FNV-1a: enough to tell "the same bytes as before" from "someone wrote here" for one file.
Preferences::Seen Preferences::Of(std::string_view bytes) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return {true, bytes.size(), hash};
}

Preferences::Seen Preferences::Look(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    auto bytes = ReadFileBytes(file, MAX_STORE_BYTES);
    // Present but unreadable or oversized: certainly not what this process wrote.
    if (!bytes) return {true, UINT64_MAX, 0};
    return Of(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void Preferences::KeepAside(const fs::path& file, const char* why) {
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
        Log::Warning(Log::Cat("preferences: kept the ", why, " file as ", aside.string()));
    }
}

bool Preferences::Load(const fs::path& dir, Access wanted) {
    directory = dir;
    access = wanted;
    values.clear();
    seen = {};
    batchPending = false;
    failures = 0;
    writes = 0;
    notice.clear();
    noticeGiven = false;
    std::error_code ec;
    if (access == Access::ReadOnly) {
        lock.Release();
        const fs::path main = FilePath();
        if (ReadFile(main, values)) return true;
        values.clear();
        return ReadFile(BackupPath(), values);
    }

    fs::create_directories(dir, ec);
    if (lock.Acquire(dir) == FolderLock::State::Busy) {
        Log::Warning(Log::Cat("preferences: another copy of the game is using ", dir.string(),
                              "; this run plays without saving"));
        notice = "Another copy of the game is using this data folder: progress of this run is not saved.";
    }
    const bool mayMove = !FolderBusy();  // the other copy owns the folder's files
    if (lock.state() == FolderLock::State::Held) RemoveStaleTemporaries();
    const fs::path main = FilePath();
    const fs::path backup = BackupPath();
    const bool mainExists = fs::exists(main, ec);
    // One read gives both the values and what the next save compares the file with.
    if (auto bytes = mainExists ? ReadFileBytes(main, MAX_STORE_BYTES) : std::nullopt;
        bytes && ParseDocument(*bytes, values)) {
        seen = Of(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        return true;
    }
    if (mainExists) {
        Log::Warning(Log::Cat("preferences: ", main.string(), " cannot be read"));
        if (mayMove) KeepAside(main, "unreadable");
    }
    seen = Look(main);
    if (fs::exists(backup, ec)) {
        if (ReadFile(backup, values)) {
            Log::Warning("preferences: restored from the backup");
            return true;
        }
        Log::Warning(Log::Cat("preferences: the backup ", backup.string(), " cannot be read either"));
        if (mayMove) KeepAside(backup, "unreadable");
    }
    if (mainExists) Log::Warning("preferences: starting with an empty store");
    values.clear();
    return false;
}

// With the lock held no other copy is writing, so a temporary file here is what a copy killed in
// the middle of a save left behind.
void Preferences::RemoveStaleTemporaries() {
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        const bool temporary = name.starts_with(std::string(FILE_NAME) + ".tmp.") ||
                               name.starts_with(std::string(BACKUP_NAME) + ".tmp.");
        if (!temporary) continue;
        std::error_code removeError;
        if (fs::remove(entry.path(), removeError))
            Log::Info(Log::Cat("preferences: removed ", name, ", left by an interrupted save"));
    }
}

Preferences::SaveBatch::~SaveBatch() {
    if (--batchDepth > 0 || !batchPending) return;
    batchPending = false;
    Save();
}

void Preferences::Failed(const std::string& why, const std::string& text) {
    // The first failure of a run is logged as an error and shown; later ones only counted, so a
    // full disk does not flood the log with one line per settings change.
    if (failures++ == 0) Log::Error("preferences: " + why);
    if (!noticeGiven && notice.empty()) notice = text;
}

std::string Preferences::TakeNotice() {
    if (noticeGiven || notice.empty()) return {};
    noticeGiven = true;
    return std::move(notice);
}

// Writes `text` to a temporary file named for this process, flushed to the disk, and renames it over
// the store. Nothing of this process's is left behind when a step fails.
bool Preferences::Write(const std::string& text) {
    const fs::path main = FilePath();
    const std::string pid = std::to_string(getpid());
    const fs::path temp = directory / (std::string(FILE_NAME) + ".tmp." + pid);
    std::error_code ec;
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        Failed(Log::Cat("could not write ", temp.string(), ": ", std::strerror(errno)),
               "Progress cannot be saved: the data folder cannot be written.");
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fflush(out) == 0 && ok;
    ok = fsync(fileno(out)) == 0 && ok;
    const int writeErrno = errno;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        fs::remove(temp, ec);
        Failed(Log::Cat("could not write ", temp.string(), ": ", std::strerror(writeErrno)),
               "Progress cannot be saved: the disk is full or cannot be written.");
        return false;
    }
    // The previous store becomes the backup before the new one replaces it, so a crash at any
    // point leaves at least one readable file.
    std::map<std::string, std::string, std::less<>> check;
    if (fs::exists(main, ec) && ReadFile(main, check)) {
        const fs::path backupTemp = directory / (std::string(BACKUP_NAME) + ".tmp." + pid);
        fs::copy_file(main, backupTemp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(backupTemp, BackupPath(), ec);
        if (ec) fs::remove(backupTemp, ec);
    }
    fs::rename(temp, main, ec);
    if (ec) {
        const std::string reason = ec.message();
        fs::remove(temp, ec);
        Failed(Log::Cat("could not replace ", main.string(), ": ", reason),
               "Progress cannot be saved: the data folder cannot be written.");
        return false;
    }
    if (int fd = ::open(directory.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
    return true;
}

bool Preferences::Save() {
    if (directory.empty()) {
        Log::Error("preferences: Save() before Load(); nothing written");
        return false;
    }
    if (batchDepth > 0) {
        batchPending = true;
        return true;
    }
    if (access == Access::ReadOnly) return false;
    if (FolderBusy()) {
        ++failures;
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("preferences");
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.text().set(value.c_str());
    }
    std::ostringstream stream;
    doc.save(stream, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = stream.str();

    std::error_code ec;
    fs::create_directories(directory, ec);
    const fs::path main = FilePath();
    if (Look(main) != seen && fs::exists(main, ec)) {
        Log::Warning(Log::Cat("preferences: ", main.string(), " was changed by someone else since this run read it"));
        KeepAside(main, "changed");
    }
    if (!Write(text)) {
        seen = Look(main);  // whatever is there now is what the next save compares with
        return false;
    }
    seen = Of(text);
    ++writes;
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

std::string Preferences::KeepBrokenValue(std::string_view key, std::string_view text) {
    const std::string base = std::string(key) + ".broken";
    std::string target = base;
    for (int n = 2; HasKey(target); ++n) {
        if (GetString(target) == text) return target;
        target = base + std::to_string(n);
    }
    SetString(target, text);
    Save();
    Log::Warning(Log::Cat("Kept the unusable '", key, "' record as '", target, "'"));
    return target;
}

}  // namespace engine
