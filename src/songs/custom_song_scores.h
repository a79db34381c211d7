// CustomSongScores: the best results of the player's own songs, per song, difficulty and stage,
// kept under their own preference key so the save game, the scores scene and the leaderboard
// only ever hold the game's five songs. Read leniently: a damaged document or entry is dropped
// with a warning and the scores start from what could be read.
#pragma once

#include <string>
#include <vector>

#include "src/chart/own_song.h"

class CustomSongScores : public OwnSong::Records {
public:
    static constexpr const char* KEY = "CustomSongScores";
    static constexpr size_t MAX_ENTRIES = 5000;

    struct Entry {
        std::string song;
        bool hard = false;
        int stage = 0;
        int score = 0;
        int misses = 0;
    };

    // The scores of the song known as `songId` (its folder name), read from the store now.
    explicit CustomSongScores(std::string songId);

    // At the difficulty being played.
    int HighScore(int stage) const override;
    int Stars(int stage) const override;
    void StageWon(int stage, const StageObject& record) override;

    static std::vector<Entry> Load();
    static void Store(const std::vector<Entry>& entries);

private:
    const Entry* Find(int stage) const;

    std::string songId;
    std::vector<Entry> entries;
};
