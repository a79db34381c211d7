// OwnSong: a song that is none of the levels' own five (one the player brought), in the form the
// chart player takes it: a chart file per difficulty, the decoded audio and the song times of the
// three stage markers, plus where its results go. While one is set, the chart player reads this
// chart and these markers instead of the level's packaged chart and fixed marker table, and the
// game controller keeps the results out of the save game and the player's statistics.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}
class StageObject;

struct OwnSong {
    // Results of the song's stages, kept by whoever supplied the song.
    class Records {
    public:
        virtual ~Records() = default;
        // Best score of a stage at the current difficulty; 0 before it was ever won.
        virtual int HighScore(int stage) const = 0;
        virtual int Stars(int stage) const = 0;
        // A won stage: kept when it beats the best.
        virtual void StageWon(int stage, const StageObject& record) = 0;
    };

    std::string name;                                 // what the log and the chart's errors call it
    std::string title;                                // what the player reads ("Title - Artist")
    std::array<std::vector<std::uint8_t>, 2> charts;  // chart file bytes: [0] NORMAL, [1] HARD
    std::shared_ptr<engine::AudioClip> clip;
    std::array<float, 3> markers{};  // due times of the three stage markers, song seconds
    std::shared_ptr<Records> records;
};
