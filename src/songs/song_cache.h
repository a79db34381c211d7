// SongCache: what the library learnt of each song folder, kept in the data folder so that the next
// start lists thousands of songs without opening one of them. Each entry is keyed by the folder's
// path and the stamp of its files (names, sizes, times); a folder whose stamp differs is read again.
// The file is a line per folder of tab-separated fields; a file that cannot be read, or that was
// written by another version of the reader, is ignored as a whole and rebuilt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/songs/custom_song.h"

class SongFolder;

class SongCache {
public:
    // Raised whenever what an entry holds, or how a chart is read, changes.
    static constexpr int VERSION = 1;
    static constexpr size_t MAX_ENTRIES = CustomSong::MAX_LISTED;

    struct Entry {
        bool valid = false;
        std::string folder;
        std::uint64_t stamp = 0;
        std::optional<CustomSong> song;
        std::string reason;  // why the folder cannot be played

        // What was read of `listing`: the song, or why there is none.
        static Entry Of(const SongFolder& listing, std::optional<CustomSong> song, std::string reason);
    };

    // The cache of the songs folder `root` (a cache written for another folder is not used).
    static SongCache Load(const std::filesystem::path& file, const std::filesystem::path& root);
    // Written beside and renamed over, so a crash never leaves half a file.
    bool Save(const std::filesystem::path& file, const std::filesystem::path& root) const;
    // Where the cache of `root` lives inside `dataFolder`.
    static std::filesystem::path FileFor(const std::filesystem::path& dataFolder, const std::filesystem::path& root);

    // The entry of `folder` when its stamp is still `stamp` (moved out), else an invalid one.
    Entry Take(const std::string& folder, std::uint64_t stamp);
    void Put(Entry entry);
    size_t size() const { return entries.size(); }
    // Every entry, in the order they were put.
    const std::vector<Entry>& All() const { return entries; }

private:
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> byFolder;
};
