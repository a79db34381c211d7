#include "src/songs/song_list.h"

#include <algorithm>
#include <sstream>

#include "src/songs/song_folder.h"

const char* SongList::OrderName(SongOrder order) {
    switch (order) {
        case SongOrder::Title: return "TITLE";
        case SongOrder::Artist: return "ARTIST";
        case SongOrder::Length: return "LENGTH";
        case SongOrder::RecentlyPlayed: return "RECENTLY PLAYED";
    }
    return "";
}

SongOrder SongList::Next(SongOrder order) {
    return order == SongOrder::RecentlyPlayed ? SongOrder::Title : static_cast<SongOrder>(static_cast<int>(order) + 1);
}

std::vector<size_t> SongList::Matching(const SongLibrary& library, const std::string& search, SongOrder order,
                                       const std::map<std::string, long long>& played) {
    std::vector<std::string> words;
    std::istringstream in(LowerName(search));
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<size_t> shown;
    for (size_t k = 0; k < library.songs.size(); ++k) {
        const SongInfo& info = library.songs[k].info;
        const std::string text = LowerName(info.title + '\n' + info.artist + '\n' + info.album + '\n' + info.charter);
        if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return text.find(w) != std::string::npos; }))
            shown.push_back(k);
    }
    auto title = [&](size_t k) { return LowerName(library.songs[k].info.title); };
    auto last = [&](size_t k) {
        const auto it = played.find(library.songs[k].folder.filename().string());
        return it == played.end() ? 0LL : it->second;
    };
    std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
        const SongInfo& x = library.songs[a].info;
        const SongInfo& y = library.songs[b].info;
        switch (order) {
            case SongOrder::Artist:
                if (LowerName(x.artist) != LowerName(y.artist)) return LowerName(x.artist) < LowerName(y.artist);
                break;
            case SongOrder::Length:
                if (x.lengthSeconds != y.lengthSeconds) return x.lengthSeconds < y.lengthSeconds;
                break;
            case SongOrder::RecentlyPlayed:
                if (last(a) != last(b)) return last(a) > last(b);
                break;
            case SongOrder::Title: break;
        }
        return title(a) < title(b);
    });
    return shown;
}
