// SongScanner: scans the library's folders on a worker thread so the game keeps its frame rate
// while thousands of song folders are read. For each folder in turn, what its cache already knows
// is handed over first (a second start lists everything at once); then every song folder is looked
// at, and those whose files changed, or that are new, are read again and handed over as they are
// done; folders that are gone are dropped. A library folder that is not there is handed over as
// one skipped entry saying why, and its cache is left as it was for when it comes back. A song
// folder reached through two library folders is listed once. The game thread takes what is new
// once a frame with Poll.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "src/songs/library_folders.h"
#include "src/songs/song_cache.h"
#include "src/songs/song_library.h"

class SongScanner {
public:
    explicit SongScanner(std::vector<LibraryRoot> roots);
    // One folder; `cacheFile` empty: no cache is read or written.
    SongScanner(std::filesystem::path root, std::filesystem::path cacheFile);
    ~SongScanner();
    SongScanner(const SongScanner&) = delete;
    SongScanner& operator=(const SongScanner&) = delete;

    // Every folder of `roots` read on the calling thread, sorted.
    static SongLibrary ScanAll(std::vector<LibraryRoot> roots);

    void Start();
    // Before the first Poll: `library` holds what an earlier scan of the same folders found, so
    // this scan updates it in place (a song it still finds keeps its row; one it no longer finds
    // leaves when the scan ends) instead of filling an empty list.
    void Adopt(const SongLibrary& library);
    // Game thread: merges what was found since the last call into `library` (a folder read again
    // replaces its entry). True when anything changed.
    bool Poll(SongLibrary& library);
    // The scan has ended and everything it found has been polled.
    bool Done() const;
    // The worker has ended (what it found last may still wait for a Poll).
    bool Finished() const { return finished.load(); }
    // Folders looked at so far (the progress line).
    size_t Visited() const { return visited.load(std::memory_order_relaxed); }

private:
    struct Found {
        SongCache::Entry entry;
        bool removed = false;
    };
    void Run();
    void ScanRoot(const LibraryRoot& root, std::unordered_set<std::string>& seen);
    void Hand(Found found);
    void Merge(SongLibrary& library, Found& found);
    void Drop(SongLibrary& library, const std::string& folder);
    void Sweep(SongLibrary& library);

    const std::vector<LibraryRoot> roots;
    std::thread worker;
    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> complete{false};  // every folder was walked (not stopped, not cut at the limit)
    std::atomic<size_t> visited{0};
    mutable std::mutex mutex;
    std::vector<Found> pending;
    // Game thread: where each folder stands in the library it merges into.
    struct Place {
        bool playable;
        size_t index;
    };
    std::unordered_map<std::string, Place> places;
    // Game thread: the folders this scan handed over; after a complete scan the others leave.
    std::unordered_set<std::string> handed;
    bool swept = false;
};
