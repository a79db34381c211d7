// The rules and tables. The difficulty-dependent values are worked out from the difficulty they are
// given; the forms without one read the difficulty of the play under way at the moment of the call.
#include "src/core/constants.h"

#include "src/core/application_state_view.h"

namespace {

int ByDifficulty(LevelsDifficulty difficulty, int normal, int hard) { return IsHard(difficulty) ? hard : normal; }

}  // namespace

int Constants::GameModel::GetDiffMisses(LevelsDifficulty difficulty) {
    return ByDifficulty(difficulty, NORMAL_MISSES_LIMIT, HARD_MISSES_LIMIT);
}

const std::array<float, 3>* Constants::LevelsParameters::MarkersOfLevel(int level) {
    switch (level) {
        case 1: return &LEVEL1_MARKERS;
        case 2: return &LEVEL2_MARKERS;
        case 3: return &LEVEL3_MARKERS;
        case 4: return &LEVEL4_MARKERS;
        case 5: return &LEVEL5_MARKERS;
        default: return nullptr;
    }
}

const int (&Constants::LevelsParameters::ComboValues(LevelsDifficulty difficulty))[3] {
    return COMBO_VALUES[IsHard(difficulty) ? 1 : 0];
}

int Constants::Scores::PERFECT_POINTS(LevelsDifficulty d) { return ByDifficulty(d, 3, 15); }
int Constants::Scores::BRILLIANT_POINTS(LevelsDifficulty d) { return ByDifficulty(d, 2, 10); }
int Constants::Scores::GOOD_POINTS(LevelsDifficulty d) { return ByDifficulty(d, 1, 5); }
int Constants::Scores::MISS_POINTS(LevelsDifficulty d) { return ByDifficulty(d, -25, -125); }
int Constants::Scores::NO_MISS_BONUS(LevelsDifficulty d) { return ByDifficulty(d, 100, 500); }
int Constants::Scores::ALL_PERFECT_BONNUS(LevelsDifficulty d) { return ByDifficulty(d, 300, 1500); }
int Constants::Scores::COMBO_1(LevelsDifficulty d) { return ByDifficulty(d, 2, 8); }
int Constants::Scores::COMBO_2(LevelsDifficulty d) { return ByDifficulty(d, 3, 15); }
int Constants::Scores::COMBO_3(LevelsDifficulty d) { return ByDifficulty(d, 5, 25); }

int Constants::Scores::LevelBonus(LevelsDifficulty difficulty, int level, int stage) {
    if (level < 1 || level > 5 || stage < 1 || stage > 5) return 0;
    const auto& table = IsHard(difficulty) ? HARD_BONUSES : NORMAL_BONUSES;
    return table[level - 1][stage - 1];
}

// The forms at the difficulty being played: the one place the tables read the play under way.
namespace {

LevelsDifficulty Playing() { return ApplicationStateView::LiveDifficulty(); }

}  // namespace

int Constants::GameModel::GetDiffMisses() { return GetDiffMisses(Playing()); }
const int (&Constants::LevelsParameters::CurrentComboValues())[3] { return ComboValues(Playing()); }
int Constants::Scores::PERFECT_POINTS() { return PERFECT_POINTS(Playing()); }
int Constants::Scores::BRILLIANT_POINTS() { return BRILLIANT_POINTS(Playing()); }
int Constants::Scores::GOOD_POINTS() { return GOOD_POINTS(Playing()); }
int Constants::Scores::MISS_POINTS() { return MISS_POINTS(Playing()); }
int Constants::Scores::NO_MISS_BONUS() { return NO_MISS_BONUS(Playing()); }
int Constants::Scores::ALL_PERFECT_BONNUS() { return ALL_PERFECT_BONNUS(Playing()); }
int Constants::Scores::COMBO_1() { return COMBO_1(Playing()); }
int Constants::Scores::COMBO_2() { return COMBO_2(Playing()); }
int Constants::Scores::COMBO_3() { return COMBO_3(Playing()); }
int Constants::Scores::LevelBonus(int level, int stage) { return LevelBonus(Playing(), level, stage); }

std::string_view Constants::SongNames::OfLevel(int level) {
    switch (level) {
        case 1: return LEVEL_1;
        case 2: return LEVEL_2;
        case 3: return LEVEL_3;
        case 4: return LEVEL_4;
        case 5: return LEVEL_5;
        default: return {};
    }
}

std::string_view Constants::ScenesNames::OfLevel(int level) {
    switch (level) {
        case 1: return LEVEL_1;
        case 2: return LEVEL_2;
        case 3: return LEVEL_3;
        case 4: return LEVEL_4;
        case 5: return LEVEL_5;
        default: return {};
    }
}
