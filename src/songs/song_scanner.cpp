#include "src/songs/song_scanner.h"

#include <unordered_set>

#include "src/songs/song_folder.h"

SongScanner::SongScanner(std::filesystem::path rootFolder, std::filesystem::path cache)
    : root(std::move(rootFolder)), cacheFile(std::move(cache)) {}

SongScanner::~SongScanner() {
    stopping = true;
    if (worker.joinable()) worker.join();
}

void SongScanner::Start() {
    if (!worker.joinable()) worker = std::thread([this] { Run(); });
}

void SongScanner::Hand(Found found) {
    std::lock_guard lock(mutex);
    pending.push_back(std::move(found));
}

void SongScanner::Run() {
    SongCache cache = cacheFile.empty() ? SongCache() : SongCache::Load(cacheFile, root);
    for (const SongCache::Entry& entry : cache.All()) Hand({entry, false});
    SongCache next;
    std::unordered_set<std::string> seen;
    SongFolder::Walk(root, SongLibrary::MAX_DEPTH, [&](const SongFolder& listing) {
        visited.fetch_add(1, std::memory_order_relaxed);
        const std::string folder = listing.path.string();
        seen.insert(folder);
        SongCache::Entry entry = cache.Take(folder, listing.Stamp());
        if (!entry.valid) {
            SongLibrary::Examined examined = SongLibrary::Examine(listing);
            entry = SongCache::Entry::Of(listing, std::move(examined.song), std::move(examined.reason));
            Hand({entry, false});
        }
        next.Put(std::move(entry));
        return !stopping && seen.size() < SongLibrary::MAX_SONGS;
    });
    if (!stopping) {
        for (const SongCache::Entry& entry : cache.All()) {
            if (entry.valid && !seen.count(entry.folder)) Hand({entry, true});
        }
        if (!cacheFile.empty()) next.Save(cacheFile, root);
    }
    finished = true;
}

bool SongScanner::Poll(SongLibrary& library) {
    std::vector<Found> taken;
    {
        std::lock_guard lock(mutex);
        taken.swap(pending);
    }
    for (Found& found : taken) Merge(library, found);
    return !taken.empty();
}

void SongScanner::Merge(SongLibrary& library, Found& found) {
    const std::string& folder = found.entry.folder;
    // Out of the list it was in, the last entry taking its place.
    if (auto it = places.find(folder); it != places.end()) {
        const Place place = it->second;
        places.erase(it);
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
    if (found.removed) return;
    if (found.entry.song) {
        places[folder] = {true, library.songs.size()};
        library.songs.push_back(std::move(*found.entry.song));
    } else {
        places[folder] = {false, library.skipped.size()};
        library.skipped.push_back({folder, std::move(found.entry.reason)});
    }
}

bool SongScanner::Done() const {
    if (!finished.load()) return false;
    std::lock_guard lock(mutex);
    return pending.empty();
}
