// SongList: what the library screen shows of the library: the songs matching the search, in the
// chosen order, then the folders that cannot be played. Kept apart from the screen so the search
// and the orders are plain code.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "src/songs/song_library.h"

enum class SongOrder { Title, Artist, Length, RecentlyPlayed };

class SongList {
public:
    static const char* OrderName(SongOrder order);
    static SongOrder Next(SongOrder order);

    // Indices into library.songs of the songs whose title, artist, album or charter holds every
    // word of `search` (letter case aside), in `order`. `played` gives each song's last play
    // (larger is later), by folder name.
    static std::vector<size_t> Matching(const SongLibrary& library, const std::string& search, SongOrder order,
                                        const std::map<std::string, long long>& played);
};
