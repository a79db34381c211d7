#include "src/scoring/bonuses_controller.h"

#include "engine/core/random.h"
#include "src/core/constants.h"
#include "src/core/application_state_view.h"
#include "src/scoring/score_controller.h"

void BonusesController::GetRandomBonus() {
    ResetBonuses();
    currentBonus = ChooseRandomBonus();
    OnBonusChange.Invoke();
}

BonusesKind BonusesController::ChooseRandomBonus() {
    switch (engine::Random::Range(1, 5)) {
        case 1: {
            // Level 1 never offers the auto player: the booster takes its draw.
            StagePlayView* controller = ApplicationStateView::CurrentPlay();
            const bool firstLevel = controller && controller->CurrentLvl() == 1;
            return firstLevel ? BonusesKind::ComboBooster : BonusesKind::AutoPlayer;
        }
        case 2: return BonusesKind::ComboBooster;
        case 3: return BonusesKind::MoreMisses;
        default: return BonusesKind::MoreMoreMisses;
    }
}

void BonusesController::ChooseBonus() { choosenBonus = currentBonus; }

void BonusesController::SetBonus() {
    switch (choosenBonus) {
        case BonusesKind::AutoPlayer:
            if (StagePlayView* controller = ApplicationStateView::CurrentPlay()) controller->SetActiveAutoPlayer(true);
            break;
        case BonusesKind::ComboBooster: ScoreController::comBu = true; break;
        case BonusesKind::MoreMisses: ScoreController::bonusMisses = Constants::GameModel::SMALL_BONUS_MISSES; break;
        case BonusesKind::MoreMoreMisses: ScoreController::bonusMisses = Constants::GameModel::BIG_BONUS_MISSES; break;
        case BonusesKind::None: break;
    }
    OnBonusChange.Invoke();
}

void BonusesController::ResetBonuses() {
    if (StagePlayView* controller = ApplicationStateView::CurrentPlay()) controller->SetActiveAutoPlayer(false);
    ScoreController::comBu = false;
    ScoreController::bonusMisses = 0;
    currentBonus = BonusesKind::None;
    choosenBonus = BonusesKind::None;
}
