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
    // Each song's keys are made once, so sorting thousands compares ready strings.
    struct Keys {
        size_t index;
        std::string title, second;
        double length = 0;
        long long last = 0;
    };
    std::vector<Keys> shown;
    for (size_t k = 0; k < library.songs.size(); ++k) {
        const CustomSong& song = library.songs[k];
        const SongInfo& info = song.info;
        if (!words.empty()) {
            const std::string text = LowerName(info.title + '\n' + info.artist + '\n' + info.album + '\n' + info.charter);
            const auto holds = [&](const std::string& w) { return text.find(w) != std::string::npos; };
            if (!std::all_of(words.begin(), words.end(), holds)) continue;
        }
        Keys keys{k, LowerName(info.title), order == SongOrder::Artist ? LowerName(info.artist) : std::string(),
                  info.lengthSeconds, 0};
        if (order == SongOrder::RecentlyPlayed) {
            const auto it = played.find(song.folder.filename().string());
            keys.last = it == played.end() ? 0 : it->second;
        }
        shown.push_back(std::move(keys));
    }
    std::stable_sort(shown.begin(), shown.end(), [order](const Keys& a, const Keys& b) {
        switch (order) {
            case SongOrder::Artist:
                if (a.second != b.second) return a.second < b.second;
                break;
            case SongOrder::Length:
                if (a.length != b.length) return a.length < b.length;
                break;
            case SongOrder::RecentlyPlayed:
                if (a.last != b.last) return a.last > b.last;
                break;
            case SongOrder::Title: break;
        }
        return a.title < b.title;
    });
    std::vector<size_t> indices;
    indices.reserve(shown.size());
    for (const Keys& keys : shown) indices.push_back(keys.index);
    return indices;
}
