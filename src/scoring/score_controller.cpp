#include "src/scoring/score_controller.h"

#include "engine/core/game_object.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/persistence/achievement.h"
#include "src/persistence/player_game_state.h"

void ScoreController::Awake() {
    GameController* controller = GameController::Instance();
    if (controller && controller->GameMode() == GameModes::FreePlay) gameObject()->SetActive(false);
}

void ScoreController::Score(int v) {
    const int bonus = Combo();
    score = score + v + bonus;
    currentStageObject.Combo += bonus;
    currentStageObject.HighScore = score;
    OnScoreChange.Invoke();
}

void ScoreController::Misses(int v) {
    if (v < 0) {
        // Taking misses back (the rescue): no limit check, no score change.
        misses += v;
        currentStageObject.MissesCount += v;
        OnMissesChange.Invoke();
        return;
    }
    if (!CountMiss()) return;
    if (GameController* controller = GameController::Instance()) controller->GameOver();
}

bool ScoreController::CountMiss() {
    const int limit = Constants::GameModel::GetDiffMisses() + bonusMisses;
    if (misses >= limit) return false;
    misses += 1;
    currentStageObject.MissesCount += 1;
    Combo(0);
    MissCombo(1);
    Score(Constants::Scores::MISS_POINTS() * MissCombo());
    OnMissesChange.Invoke();
    return misses == limit;
}

int ScoreController::Combo() {
    const int(&steps)[3] = Constants::LevelsParameters::CurrentComboValues();
    int bonus = 0;
    if (combo >= steps[2]) {
        bonus = Constants::Scores::COMBO_3();
    } else if (combo >= steps[1]) {
        bonus = Constants::Scores::COMBO_2();
    } else if (combo >= steps[0]) {
        bonus = Constants::Scores::COMBO_1();
    }
    if (comBu) bonus *= 2;
    _combo = bonus;
    return bonus;
}

void ScoreController::Combo(int v) {
    if (v == 1) {
        combo += 1;
        missCombo = 0;
    } else {
        combo = 0;
    }
    OnComboChange.Invoke();
}

int ScoreController::MissCombo() {
    return missCombo > Constants::GameModel::MISS_COMBO_FROM_MISSES ? Constants::Scores::MISS_COMBO_MULTIPLIER : 1;
}

void ScoreController::MissCombo(int v) {
    if (v != 0) {
        missCombo += v;
    } else {
        missCombo = 0;
    }
}

void ScoreController::ResetAll() {
    // Everything is cleared before anyone hears of it: a listener that reads the miss combo on the
    // misses change must see the new stage, not the run that lost the last one.
    score = 0;
    misses = 0;
    combo = 0;
    missCombo = 0;
    currentStageObject.Reset();
    bonusMisses = 0;
    comBu = false;
    OnScoreChange.Invoke();
    OnMissesChange.Invoke();
}

int ScoreController::GetLvlBonus() {
    GameController* controller = GameController::Instance();
    const int bonus =
        controller ? Constants::Scores::LevelBonus(controller->CurrentLvl(), controller->CurrentStage()) : 0;
    currentStageObject.LevelBonus = bonus;
    return bonus;
}

void ScoreController::SetBonuses() {
    // The combo is spent: stage bonuses carry no combo bonus.
    combo = 0;
    Score(GetLvlBonus());
    if (misses != 0) return;
    if (currentStageObject.GoodCount != 0 || currentStageObject.BrilliantCount != 0) {
        const int bonus = Constants::Scores::NO_MISS_BONUS();
        Score(bonus);
        currentStageObject.NoMissesBonus = bonus;
    } else {
        const int bonus = Constants::Scores::ALL_PERFECT_BONNUS();
        Score(bonus);
        currentStageObject.AllPerfectBonus = bonus;
    }
}

void ScoreController::IncreaseMissCombo() {
    if (PlayerGameState* player = PlayerGameState::Instance())
        player->AddAchievementsProgress(1, Achievement::Kind::MissCombo);
    currentStageObject.ComboMisses += 1;
}
