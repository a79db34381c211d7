// Preferences: the store of string values by key that keeps the game's records. Save() writes the
// whole store atomically (a temporary file of this process, flush, rename) and keeps the previous
// file as a backup. Loading never destroys a file: an unreadable store is moved aside, the backup is
// tried, and the store starts empty only when neither reads; a warning is logged either way.
//
// One writer per data folder: Load() takes the folder's lock, and a copy of the program that finds
// it taken plays on without ever writing. Before each save the file on disk is compared with what
// this process last read or wrote; a file someone else changed is kept as a numbered .broken copy
// instead of being overwritten unseen. A save that cannot be written leaves a notice for the player.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/engine_context.h"
#include "engine/resources/folder_lock.h"

namespace engine {

// What a store file held when this process last read or wrote it.
struct StoreFileState {
    bool exists = false;
    uint64_t size = 0;
    uint64_t hash = 0;
    bool operator==(const StoreFileState&) const = default;
};

class Preferences {
public:
    enum class Access {
        ReadWrite,  // the running game: takes the lock, saves, moves unreadable files aside
        ReadOnly    // a look from outside (--get-pref): reads and changes nothing on disk
    };

    // Reads <dir>/preferences.xml (creating dir when needed). Returns false when nothing usable was found.
    static bool Load(const std::filesystem::path& dir, Access access = Access::ReadWrite);
    // False when nothing was written: another copy holds the folder, read-only access, or an error.
    static bool Save();

    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Keeps `text` under key + ".broken" (then ".broken2", ".broken3"...; a text already kept is
    // not kept twice) and saves. Returns the key used.
    static std::string KeepBrokenValue(std::string_view key, std::string_view text);

    // Saves asked for while a batch lives are put off and done once when the outermost batch ends,
    // so a change made of many small steps (a settings reset) reaches the disk once, whole.
    class SaveBatch {
    public:
        SaveBatch() { ++batchDepth; }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };

    // True when another process had the data folder's lock at Load(): this run saves nothing.
    static bool FolderBusy() { return lock.state() == FolderLock::State::Busy; }
    // The one line the player is shown when saving stopped working; empty once taken, and empty
    // for the rest of the run after that.
    static std::string TakeNotice();
    // How many saves wrote nothing since Load() (tests, and the end-of-run line).
    static int failedSaves() { return failures; }
    // How many times the store reached the disk since Load().
    static int writesDone() { return writes; }

    static const std::filesystem::path& Directory() { return directory; }
    static std::filesystem::path FilePath() { return directory / FILE_NAME; }
    static std::filesystem::path BackupPath() { return directory / BACKUP_NAME; }

    // Reads one store file; false when it is missing or not a preferences document.
    static bool ReadFile(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& out);
    // The same for the bytes of one.
    static bool ParseDocument(std::span<const uint8_t> bytes, std::map<std::string, std::string, std::less<>>& out);

    static constexpr const char* FILE_NAME = "preferences.xml";
    static constexpr const char* BACKUP_NAME = "preferences.xml.bak";

private:
    using Seen = StoreFileState;
    static Seen Look(const std::filesystem::path& file);
    static Seen Of(std::string_view bytes);
    static void KeepAside(const std::filesystem::path& file, const char* why);
    static void RemoveStaleTemporaries();
    static bool Write(const std::string& text);
    static void Failed(const std::string& why, const std::string& notice);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::filesystem::path directory;
        std::map<std::string, std::string, std::less<>> values;
        Access access = Access::ReadWrite;
        FolderLock lock;
        Seen seen;
        int batchDepth = 0;
        bool batchPending = false;
        int failures = 0;
        int writes = 0;
        std::string notice;
        bool noticeGiven = false;
    };
    static inline std::filesystem::path& directory = Context<State>().directory;
    static inline std::map<std::string, std::string, std::less<>>& values = Context<State>().values;
    static inline Access& access = Context<State>().access;
    static inline FolderLock& lock = Context<State>().lock;
    static inline Seen& seen = Context<State>().seen;
    static inline int& batchDepth = Context<State>().batchDepth;
    static inline bool& batchPending = Context<State>().batchPending;
    static inline int& failures = Context<State>().failures;
    static inline int& writes = Context<State>().writes;
    static inline std::string& notice = Context<State>().notice;
    static inline bool& noticeGiven = Context<State>().noticeGiven;
};

// The data directory: --data-dir, else $XDG_DATA_HOME/<folder>, else ~/.local/share/<folder>, the
// folder being the one the program named (AppIdentity).
std::filesystem::path DefaultDataDirectory();

}  // namespace engine
