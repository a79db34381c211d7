#include "src/songs/custom_song.h"

#include <algorithm>

#include "src/songs/drum_stem.h"

std::vector<std::string> CustomSong::Stems() const {
    std::vector<std::string> names;
    size_t at = 0;
    while (at < stems.size()) {
        const size_t end = std::min(stems.find('/', at), stems.size());
        if (end > at) names.push_back(stems.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

std::vector<std::string> CustomSong::DrumStems() const {
    std::vector<std::string> all = Stems();
    std::vector<std::string> drums;
    for (const std::string& name : all) {
        if (DrumStem::IsStem(name)) drums.push_back(name);
    }
    // A drum file alone is the song's whole mix, not a stem beside others.
    return drums.size() < all.size() ? drums : std::vector<std::string>{};
}

std::vector<std::string> CustomSong::BackingStems() const {
    std::vector<std::string> all = Stems();
    const std::vector<std::string> drums = DrumStems();
    std::erase_if(all, [&](const std::string& name) { return std::find(drums.begin(), drums.end(), name) != drums.end(); });
    return all;
}

const char* CustomSong::FormatName(SongFormat format) {
    switch (format) {
        case SongFormat::GameMidi: return "midi";
        case SongFormat::PartDrums: return "notes.mid";
        case SongFormat::ChartFile: return "notes.chart";
        case SongFormat::Automatic: return "auto";
    }
    return "";
}
