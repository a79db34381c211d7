// StageObject: one stage of the save game (unlocked flag and best result), and also the live score
// sheet of the stage being played. Stored as <StageObject> with its fields in this order.
#pragma once

#include <array>

class StageObject {
public:
    static constexpr const char* XML_NAME = "StageObject";

    bool IsUnlocked = false;
    int HighScore = 0;  // in the live sheet: the current score
    int BrilliantCount = 0;
    int PerfectCount = 0;
    int GoodCount = 0;
    int MissesCount = 0;
    int NoMissesBonus = 0;
    int AllPerfectBonus = 0;
    int Combo = 0;
    int LevelBonus = 0;  // 0 while the stage was never completed
    int ComboMisses = 0;

    StageObject() = default;
    explicit StageObject(bool isFirst) : IsUnlocked(isFirst) {}

    // Zeroes every counter; the unlock flag stays.
    void Reset();
    // The bonus to show and which one it is: (AllPerfectBonus, 0) after an all-perfect stage,
    // otherwise (NoMissesBonus, 1). The summary picks its caption by the index.
    std::array<int, 2> GetBonuses() const;

    bool operator==(const StageObject&) const = default;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("IsUnlocked", self.IsUnlocked);
        v.Field("HighScore", self.HighScore);
        v.Field("BrilliantCount", self.BrilliantCount);
        v.Field("PerfectCount", self.PerfectCount);
        v.Field("GoodCount", self.GoodCount);
        v.Field("MissesCount", self.MissesCount);
        v.Field("NoMissesBonus", self.NoMissesBonus);
        v.Field("AllPerfectBonus", self.AllPerfectBonus);
        v.Field("Combo", self.Combo);
        v.Field("LevelBonus", self.LevelBonus);
        v.Field("ComboMisses", self.ComboMisses);
    }
};
