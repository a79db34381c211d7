#include "src/core/stage_bookkeeping.h"

#include <algorithm>
#include <climits>

#include "src/core/constants.h"
#include "src/persistence/achievement.h"
#include "src/persistence/player_game_state.h"
#include "src/persistence/save_game.h"

namespace {

// A stored best comes from outside (the save game's document); a nonsense value there must not
// overflow the difference.
int PointsGained(int oldBest, int newBest) {
    const long long gain = static_cast<long long>(newBest) - oldBest;
    return static_cast<int>(std::clamp<long long>(gain, 0, INT_MAX));
}

}  // namespace

StageBookkeeping::Outcome StageBookkeeping::Settle(SaveGame& save, PlayerGameState& player,
                                                   const StageResult& result) {
    using Kind = Achievement::Kind;
    Outcome outcome;
    if (result.state == EndGameStates::LOOSE) {
        // Counted even when the player then takes the rescue.
        player.AddAchievementsProgress(1, Kind::FailedStages);
        outcome.failed = true;
        return outcome;
    }
    const int highScore = save.GetHighScore(result.level, result.stage);
    if (highScore < result.score) {
        outcome.newBest = true;
        outcome.pointsGained = PointsGained(highScore, result.score);
        // Progress first: it counts what the new best adds to the old one.
        player.AddAchievementsProgress(outcome.pointsGained, Kind::Points);
        save.SetHihgScore(result.level, result.stage, result.record);
    }
    if (result.stage == Constants::GameModel::STAGE_COUNT && !save.IsLelevUnlocked(result.level)) {
        save.UnlockNextLevel(result.level);
        player.AddAchievementsProgress(1, Kind::Levels);
        outcome.levelUnlocked = true;
    }
    outcome.mainScore = save.GetMainScore();
    return outcome;
}
