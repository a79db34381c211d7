// PlayableSong: one of the player's songs ready to be played: where its audio is, what song.xml
// says of it, and its charts at both difficulties (same stage cuts). A plain value, so whatever
// plays a song (a stage, a practice run) can take it without the songs folder.
#pragma once

#include <optional>
#include <string>

#include "src/songs/song_chart.h"
#include "src/songs/song_library.h"

struct PlayableSong {
    CustomSong song;
    SongChart hard;
    SongChart normal;

    const SongChart& Chart(LevelsDifficulty difficulty) const {
        return difficulty == LevelsDifficulty::HARD ? hard : normal;
    }
    // The song's folder name: what --song and the stored scores know it by.
    std::string Id() const { return song.folder.filename().string(); }
    // "Title - Artist", or the title alone.
    std::string Caption() const;

    // Reads both charts of a listed song; nothing, and the reason, when they cannot be read.
    static std::optional<PlayableSong> Load(const CustomSong& song, std::string& error);
    // The song of `library` whose folder name or title is `name` (letter case aside).
    static const CustomSong* Find(const SongLibrary& library, const std::string& name);
};
