#include "src/scoring/stage_score.h"

#include "src/core/constants.h"

int StageScore::MissesLimit() const { return Constants::GameModel::GetDiffMisses(difficulty) + bonusMisses; }

int StageScore::ComboBonus() {
    const int(&steps)[3] = Constants::LevelsParameters::ComboValues(difficulty);
    int bonus = 0;
    if (combo >= steps[2]) {
        bonus = Constants::Scores::COMBO_3(difficulty);
    } else if (combo >= steps[1]) {
        bonus = Constants::Scores::COMBO_2(difficulty);
    } else if (combo >= steps[0]) {
        bonus = Constants::Scores::COMBO_1(difficulty);
    }
    if (comboBooster) bonus *= 2;
    comboBonus = bonus;
    return bonus;
}

int StageScore::MissMultiplier() const {
    return missCombo > Constants::GameModel::MISS_COMBO_FROM_MISSES ? Constants::Scores::MISS_COMBO_MULTIPLIER : 1;
}

unsigned StageScore::AddPoints(int points) {
    const int bonus = ComboBonus();
    score = score + points + bonus;
    record.Combo += bonus;
    record.HighScore = score;
    return SCORE;
}

unsigned StageScore::AddHit(HitKind kind, int& points) {
    switch (kind) {
        case HitKind::Miss: return BreakCombo();
        case HitKind::Good:
            record.GoodCount += 1;
            points = Constants::Scores::GOOD_POINTS(difficulty);
            break;
        case HitKind::Brilliant:
            record.BrilliantCount += 1;
            points = Constants::Scores::BRILLIANT_POINTS(difficulty);
            break;
        case HitKind::Perfect:
            record.PerfectCount += 1;
            points = Constants::Scores::PERFECT_POINTS(difficulty);
            break;
    }
    // The hit joins the combo first, so its points come with the bonus of the combo it belongs to.
    combo += 1;
    missCombo = 0;
    unsigned changes = COMBO;
    if (!IsLost()) changes |= AddPoints(points);
    return changes;
}

unsigned StageScore::BreakCombo() {
    combo = 0;
    return COMBO;
}

StageScore::MissResult StageScore::CountMiss() {
    MissResult result;
    if (IsLost()) return result;
    misses += 1;
    record.MissesCount += 1;
    combo = 0;
    missCombo += 1;
    // The combo was just broken: the cost carries no combo bonus.
    AddPoints(Constants::Scores::MISS_POINTS(difficulty) * MissMultiplier());
    result.changes = COMBO | SCORE | MISSES;
    result.counted = true;
    result.reachedLimit = misses == MissesLimit();
    return result;
}

unsigned StageScore::TakeBackMisses(int count) {
    misses -= count;
    record.MissesCount -= count;
    return MISSES;
}

unsigned StageScore::AddStageBonuses(int levelBonus) {
    // The combo is spent: stage bonuses carry no combo bonus.
    combo = 0;
    record.LevelBonus = levelBonus;
    unsigned changes = AddPoints(levelBonus);
    if (misses != 0) return changes;
    if (record.GoodCount != 0 || record.BrilliantCount != 0) {
        record.NoMissesBonus = Constants::Scores::NO_MISS_BONUS(difficulty);
        changes |= AddPoints(record.NoMissesBonus);
    } else {
        record.AllPerfectBonus = Constants::Scores::ALL_PERFECT_BONNUS(difficulty);
        changes |= AddPoints(record.AllPerfectBonus);
    }
    return changes;
}

void StageScore::Reset() {
    score = 0;
    misses = 0;
    combo = 0;
    missCombo = 0;
    record.Reset();
    bonusMisses = 0;
    comboBooster = false;
}
