#include "src/songs/playable_song.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

std::string PlayableSong::Caption() const {
    return song.info.artist.empty() ? song.info.title : song.info.title + " - " + song.info.artist;
}

std::optional<PlayableSong> PlayableSong::Load(const CustomSong& song, std::string& error) {
    std::optional<SongLibrary::Charts> charts = SongLibrary::LoadCharts(song, error);
    if (!charts) return std::nullopt;
    return PlayableSong{song, std::move(charts->hard), std::move(charts->normal)};
}

const CustomSong* PlayableSong::Find(const SongLibrary& library, const std::string& name) {
    for (const CustomSong& song : library.songs) {
        if (SameLetters(song.folder.filename().string(), name) || SameLetters(song.info.title, name)) return &song;
    }
    return nullptr;
}
