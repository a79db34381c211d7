// The difficulty-dependent values of Constants: each getter reads the difficulty held by the game
// controller at the moment of the call.
#include "src/core/constants.h"

#include "src/core/game_controller.h"

namespace {

bool IsHard() { return GameController::CurrentDifficulty() == LevelsDifficulty::HARD; }

int ByDifficulty(int normal, int hard) { return IsHard() ? hard : normal; }

}  // namespace

int Constants::GameModel::GetDiffMisses() { return ByDifficulty(NORMAL_MISSES_LIMIT, HARD_MISSES_LIMIT); }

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

const int (&Constants::LevelsParameters::CurrentComboValues())[3] { return COMBO_VALUES[IsHard() ? 1 : 0]; }

int Constants::Scores::PERFECT_POINTS() { return ByDifficulty(3, 15); }
int Constants::Scores::BRILLIANT_POINTS() { return ByDifficulty(2, 10); }
int Constants::Scores::GOOD_POINTS() { return ByDifficulty(1, 5); }
int Constants::Scores::MISS_POINTS() { return ByDifficulty(-25, -125); }
int Constants::Scores::NO_MISS_BONUS() { return ByDifficulty(100, 500); }
int Constants::Scores::ALL_PERFECT_BONNUS() { return ByDifficulty(300, 1500); }
int Constants::Scores::COMBO_1() { return ByDifficulty(2, 8); }
int Constants::Scores::COMBO_2() { return ByDifficulty(3, 15); }
int Constants::Scores::COMBO_3() { return ByDifficulty(5, 25); }

int Constants::Scores::LevelBonus(int level, int stage) {
    if (level < 1 || level > 5 || stage < 1 || stage > 5) return 0;
    const auto& table = IsHard() ? HARD_BONUSES : NORMAL_BONUSES;
    return table[level - 1][stage - 1];
}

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
