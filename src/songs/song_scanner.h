// SongScanner: scans the songs folder on a worker thread so the game keeps its frame rate while
// thousands of folders are read. What the cache already knows is handed over first (a second start
// lists everything at once); then every folder is looked at, and those whose files changed, or that
// are new, are read again and handed over as they are done; folders that are gone are dropped.
// The game thread takes what is new once a frame with Poll.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "src/songs/song_cache.h"
#include "src/songs/song_library.h"

class SongScanner {
public:
    // `cacheFile` empty: no cache is read or written.
    SongScanner(std::filesystem::path root, std::filesystem::path cacheFile);
    ~SongScanner();
    SongScanner(const SongScanner&) = delete;
    SongScanner& operator=(const SongScanner&) = delete;

    void Start();
    // Game thread: merges what was found since the last call into `library` (a folder read again
    // replaces its entry). True when anything changed.
    bool Poll(SongLibrary& library);
    // The scan has ended and everything it found has been polled.
    bool Done() const;
    // Folders looked at so far (the progress line).
    size_t Visited() const { return visited.load(std::memory_order_relaxed); }

private:
    struct Found {
        SongCache::Entry entry;
        bool removed = false;
    };
    void Run();
    void Hand(Found found);
    void Merge(SongLibrary& library, Found& found);

    const std::filesystem::path root;
    const std::filesystem::path cacheFile;
    std::thread worker;
    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};
    std::atomic<size_t> visited{0};
    mutable std::mutex mutex;
    std::vector<Found> pending;
    // Game thread: where each folder stands in the library it merges into.
    struct Place {
        bool playable;
        size_t index;
    };
    std::unordered_map<std::string, Place> places;
};
