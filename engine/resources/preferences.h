// Preferences: the store of string values by key that keeps the game's records. Save() writes the
// whole store atomically (temporary file, flush, rename) and keeps the previous file as a backup.
// Loading never destroys a file: an unreadable store is moved aside, the backup is tried, and the
// store starts empty only when neither reads; a warning is logged either way.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    // Reads <dir>/preferences.xml (creating dir when needed). Returns false when nothing usable was found.
    static bool Load(const std::filesystem::path& dir);
    static bool Save();

    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static const std::filesystem::path& Directory() { return directory; }
    static std::filesystem::path FilePath() { return directory / FILE_NAME; }
    static std::filesystem::path BackupPath() { return directory / BACKUP_NAME; }

    // Reads one store file; false when it is missing or not a preferences document.
    static bool ReadFile(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& out);

    static constexpr const char* FILE_NAME = "preferences.xml";
    static constexpr const char* BACKUP_NAME = "preferences.xml.bak";

private:
    static void KeepAside(const std::filesystem::path& file);

    static inline std::filesystem::path directory;
    static inline std::map<std::string, std::string, std::less<>> values;
};

// The data directory: --data-dir, else $XDG_DATA_HOME/drumfall, else ~/.local/share/drumfall.
std::filesystem::path DefaultDataDirectory();

}  // namespace engine
