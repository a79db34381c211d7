#include "src/songs/song_scanner.h"

#include "src/songs/song_folder.h"

SongScanner::SongScanner(std::vector<LibraryRoot> folders) : roots(std::move(folders)) {}

SongScanner::SongScanner(std::filesystem::path root, std::filesystem::path cacheFile)
    : SongScanner(std::vector<LibraryRoot>{{std::move(root), std::move(cacheFile), false, false}}) {}

SongScanner::~SongScanner() {
    stopping = true;
    if (worker.joinable()) worker.join();
}

SongLibrary SongScanner::ScanAll(std::vector<LibraryRoot> roots) {
    SongScanner scanner(std::move(roots));
    scanner.Run();
    SongLibrary library;
    scanner.Poll(library);
    library.Sort();
    return library;
}

void SongScanner::Start() {
    if (!worker.joinable()) worker = std::thread([this] { Run(); });
}

void SongScanner::Adopt(const SongLibrary& library) {
    places.clear();
    for (size_t k = 0; k < library.songs.size(); ++k) places[library.songs[k].folder.string()] = {true, k};
    for (size_t k = 0; k < library.skipped.size(); ++k) places[library.skipped[k].folder.string()] = {false, k};
}

void SongScanner::Hand(Found found) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(found));
}

void SongScanner::Run() {
    std::unordered_set<std::string> seen;
    for (const LibraryRoot& root : roots) {
        if (stopping || seen.size() >= SongLibrary::MAX_SONGS) break;
        ScanRoot(root, seen);
    }
    complete = !stopping && seen.size() < SongLibrary::MAX_SONGS;
    finished = true;
}

void SongScanner::ScanRoot(const LibraryRoot& root, std::unordered_set<std::string>& seen) {
    if (std::string problem = LibraryFolders::Problem(root.path); !problem.empty()) {
        if (!root.mustExist) return;
        SongCache::Entry missing;
        missing.valid = true;
        missing.folder = root.path.string();
        missing.reason = std::move(problem);
        seen.insert(missing.folder);
        Hand({std::move(missing), false});
        return;
    }
    SongCache cache = root.cacheFile.empty() ? SongCache() : SongCache::Load(root.cacheFile, root.path);
    for (const SongCache::Entry& entry : cache.All()) {
        if (!seen.count(entry.folder)) Hand({entry, false});
    }
    SongCache next;
    SongFolder::Walk(root.path, SongLibrary::MAX_DEPTH, [&](const SongFolder& listing) {
        visited.fetch_add(1, std::memory_order_relaxed);
        const std::string folder = listing.path.string();
        // Reached through an earlier library folder too: listed by that one.
        if (!seen.insert(folder).second) return !stopping.load();
        SongCache::Entry entry = cache.Take(folder, listing.Stamp());
        if (!entry.valid) {
            SongLibrary::Examined examined = SongLibrary::Examine(listing);
            entry = SongCache::Entry::Of(listing, std::move(examined.song), std::move(examined.reason));
            Hand({entry, false});
        }
        next.Put(std::move(entry));
        return !stopping && seen.size() < SongLibrary::MAX_SONGS;
    });
    if (stopping) return;
    for (const SongCache::Entry& entry : cache.All()) {
        if (entry.valid && !seen.count(entry.folder)) Hand({entry, true});
    }
    if (!root.cacheFile.empty()) next.Save(root.cacheFile, root.path);
}

bool SongScanner::Poll(SongLibrary& library) {
    std::vector<Found> taken;
    {
        std::lock_guard lock(mutex);
        taken.swap(pending);
    }
    for (Found& found : taken) Merge(library, found);
    const size_t before = library.songs.size() + library.skipped.size();
    if (finished && !swept) {
        // Nothing more can come once the worker has finished; what was handed last is merged above.
        std::lock_guard lock(mutex);
        if (pending.empty()) Sweep(library);
    }
    return !taken.empty() || library.songs.size() + library.skipped.size() != before;
}

void SongScanner::Drop(SongLibrary& library, const std::string& folder) {
    const auto it = places.find(folder);
    if (it == places.end()) return;
    const Place place = it->second;
    places.erase(it);
    // Out of the list it was in, the last entry taking its place.
    auto drop = [&](auto& list, auto folderOf) {
        if (place.index + 1 != list.size()) {
            list[place.index] = std::move(list.back());
            places[folderOf(list[place.index])] = place;
        }
        list.pop_back();
    };
    if (place.playable) drop(library.songs, [](const CustomSong& s) { return s.folder.string(); });
    else drop(library.skipped, [](const SkippedSong& s) { return s.folder.string(); });
}

void SongScanner::Merge(SongLibrary& library, Found& found) {
    const std::string& folder = found.entry.folder;
    Drop(library, folder);
    if (found.removed) {
        handed.erase(folder);
        return;
    }
    handed.insert(folder);
    if (found.entry.song) {
        places[folder] = {true, library.songs.size()};
        library.songs.push_back(std::move(*found.entry.song));
    } else {
        places[folder] = {false, library.skipped.size()};
        library.skipped.push_back({folder, std::move(found.entry.reason)});
    }
}

void SongScanner::Sweep(SongLibrary& library) {
    swept = true;
    // A scan that was stopped or cut short did not look everywhere: what it missed may be there.
    if (complete) {
        std::vector<std::string> gone;
        for (const auto& [folder, place] : places) {
            if (!handed.count(folder)) gone.push_back(folder);
        }
        for (const std::string& folder : gone) Drop(library, folder);
    }
    handed = {};
}

bool SongScanner::Done() const {
    if (!finished.load()) return false;
    std::lock_guard lock(mutex);
    return pending.empty();
}
