#include "src/scoring/score_controller.h"

#include "engine/core/game_object.h"
#include "src/core/constants.h"
#include "src/core/application_state_view.h"
#include "src/persistence/achievement.h"
#include "src/persistence/player_game_state.h"

void ScoreController::Awake() {
    StagePlayView* controller = ApplicationStateView::CurrentPlay();
    if (controller && controller->GameMode() == GameModes::FreePlay) gameObject()->SetActive(false);
}

StageScore& ScoreController::Stage() {
    current.difficulty = ApplicationStateView::LiveDifficulty();
    return current;
}

void ScoreController::Announce(unsigned changes) {
    if (changes & StageScore::COMBO) OnComboChange.Invoke();
    if (changes & StageScore::SCORE) OnScoreChange.Invoke();
    if (changes & StageScore::MISSES) OnMissesChange.Invoke();
}

void ScoreController::Score(int v) { Announce(Stage().AddPoints(v)); }

void ScoreController::Misses(int v) {
    if (v < 0) {
        Announce(Stage().TakeBackMisses(-v));
        return;
    }
    if (!CountMiss()) return;
    if (StagePlayView* controller = ApplicationStateView::CurrentPlay()) controller->GameOver();
}

bool ScoreController::CountMiss() {
    const StageScore::MissResult result = Stage().CountMiss();
    Announce(result.changes);
    return result.reachedLimit;
}

int ScoreController::Hit(HitKind kind) {
    int points = 0;
    Announce(Stage().AddHit(kind, points));
    return points;
}

int ScoreController::Combo() { return Stage().ComboBonus(); }

void ScoreController::Combo(int v) {
    if (v == 1) {
        combo += 1;
        missCombo = 0;
    } else {
        Stage().BreakCombo();
    }
    Announce(StageScore::COMBO);
}

int ScoreController::MissCombo() { return Stage().MissMultiplier(); }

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
    Stage().Reset();
    Announce(StageScore::SCORE | StageScore::MISSES);
}

int ScoreController::GetLvlBonus() {
    StagePlayView* controller = ApplicationStateView::CurrentPlay();
    const int bonus =
        controller ? Constants::Scores::LevelBonus(controller->LevelDifficulty(), controller->CurrentLvl(), controller->CurrentStage()) : 0;
    currentStageObject.LevelBonus = bonus;
    return bonus;
}

void ScoreController::SetBonuses() { Announce(Stage().AddStageBonuses(GetLvlBonus())); }

void ScoreController::IncreaseMissCombo() {
    StagePlayView* controller = ApplicationStateView::CurrentPlay();
    const bool ownSong = controller && controller->PlaysOwnSong();
    PlayerGameState* player = ownSong ? nullptr : PlayerGameState::Instance();
    if (player) player->AddAchievementsProgress(1, Achievement::Kind::MissCombo);
    currentStageObject.ComboMisses += 1;
}
