// StageScore: the score of the stage being played as one plain value: points, misses, the run of
// hits (combo) and of misses (miss combo), the bonus misses and booster of a won bonus, and the
// stage record that is stored when the stage is won. It changes only through the judging's results
// (a hit of some kind, a miss, misses taken back, the stage bonuses) and each change says which
// parts moved, so whoever owns it can tell the displays once the value is consistent again.
#pragma once

#include "src/core/levels_difficulty.h"
#include "src/persistence/stage_object.h"
#include "src/scoring/hit_kind.h"

class StageScore {
public:
    // Which parts a change moved (a set of bits).
    enum Change : unsigned { NONE = 0, SCORE = 1, COMBO = 2, MISSES = 4 };

    struct MissResult {
        unsigned changes = NONE;
        bool counted = false;       // false once the limit had been reached already
        bool reachedLimit = false;  // this miss lost the stage
    };

    int score = 0;
    int misses = 0;
    int combo = 0;       // hits in a row
    int comboBonus = 0;  // the bonus of the latest ComboBonus() read
    int missCombo = 0;   // misses in a row
    int bonusMisses = 0;
    bool comboBooster = false;
    StageObject record;
    // The difficulty the stage is played at: it prices every hit, miss and bonus.
    LevelsDifficulty difficulty = LevelsDifficulty::NORMAL;

    // The misses that lose the stage at the difficulty being played, bonus misses included.
    int MissesLimit() const;
    bool IsLost() const { return misses >= MissesLimit(); }
    // The bonus a hit of the present combo earns on top of its points (doubled by the booster).
    int ComboBonus();
    // 3 from the third miss in a row on, else 1.
    int MissMultiplier() const;

    // Points plus the present combo bonus.
    unsigned AddPoints(int points);
    // A Good, Brilliant or Perfect hit: joins the combo, ends a miss run, is counted in the record
    // and earns its points unless the stage is lost already. A Miss here is a broken combo only.
    unsigned AddHit(HitKind kind, int& points);
    unsigned BreakCombo();
    // One miss: counted, combo broken, its (possibly tripled) cost paid; nothing at the limit.
    MissResult CountMiss();
    // The rescue's give-back: no limit check, no cost.
    unsigned TakeBackMisses(int count);
    // A won stage: the level bonus, then the no-miss or the all-perfect bonus.
    unsigned AddStageBonuses(int levelBonus);
    // A new stage: everything zero, the won bonus not yet applied.
    void Reset();
};
