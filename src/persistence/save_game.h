// SaveGame: the player's progress for each difficulty: which levels and stages are unlocked and
// the best result of every stage. Level and stage numbers are 1 to 5; every operation works on
// the list of the difficulty being played (GameController's LevelDifficulty). Stored under the
// key "SaveGame".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/persistence/level_object.h"
#include "src/persistence/stage_object.h"

class SaveGame {
public:
    static constexpr const char* XML_NAME = "SaveGame";
    static constexpr const char* KEY = "SaveGame";

    // Level 1 first, five each; null in a fresh record until the first read resets it.
    std::optional<std::vector<LevelObject>> normalLevelsValues;
    std::optional<std::vector<LevelObject>> hardLevelsValues;

    // Fresh progress for both difficulties: level 1 unlocked, stage 1 of every level unlocked.
    // Saves nothing.
    void ResetSettings();

    // Unlocked levels counted from level 1 up to the first locked one.
    int GetLastUnlockedLevel();
    // Unlocked stages of `lvl` counted from stage 1 up to the first locked one (0 to 5).
    int GetLastUnlockedStage(int lvl);
    // Unlocks the first locked stage of `lvl`.
    void UnlockNextStage(int lvl);
    // Whether the level after `currentLvl` is unlocked; true for level 5, which has none.
    bool IsLelevUnlocked(int currentLvl);
    // Unlocks the level after `currentLvl`; nothing for level 5.
    void UnlockNextLevel(int currentLvl);
    int GetHighScore(int lvl, int stage);
    // Copies every counter of `stageObject` into the stored stage (not the unlock flag). The
    // caller decides that the result is a new best.
    void SetHihgScore(int lvl, int stage, const StageObject& stageObject);
    // The stored stage itself (an empty stage outside the record for numbers outside 1 to 5).
    StageObject& GetStageObject(int lvl, int stage);
    // 0 for a stage never completed, else 3 with no miss, 2 with one or two, 1 with more.
    int GetStarsNumber(int lvl, int stage);
    // Sum of the high scores of every stage of `list`.
    int GetScoreFromList(const std::optional<std::vector<LevelObject>>& list);
    // Both difficulties' sums: the leaderboard's total.
    int GetMainScore();

    // A stored save game is usable only with five levels of five stages in both lists.
    bool IsUsable(std::string& why) const;

    bool operator==(const SaveGame& other) const {
        return normalLevelsValues == other.normalLevelsValues && hardLevelsValues == other.hardLevelsValues;
    }

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("normalLevelsValues", self.normalLevelsValues);
        v.Field("hardLevelsValues", self.hardLevelsValues);
    }

private:
    // The list of the difficulty being played, reset first when the record is fresh.
    std::vector<LevelObject>& CurrentList();
    // The stored stage, or null (with an error logged) for numbers outside 1 to 5.
    StageObject* FindStage(int lvl, int stage, const char* operation);
    LevelObject* FindLevel(int lvl, const char* operation);
    StageObject& Detached();

    int levelCount = 5;
    StageObject detached;  // what GetStageObject hands out when there is no stored stage
};
