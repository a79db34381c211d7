// StagePlayView: the play under way as the judging, the records and the pads see it: mode,
// difficulty, level and stage, whether a song of the player's own is played, the auto-player flag,
// the loss and the end of a stage, and the achievement table. The game controller implements it; the parts it
// builds on reach it through ApplicationStateView, so that they never name the controller.
#pragma once

#include <vector>

#include "src/core/game_modes.h"
#include "src/core/levels_difficulty.h"

class Achievement;

class StagePlayView {
public:
    virtual ~StagePlayView() = default;

    virtual GameModes GameMode() const = 0;
    virtual LevelsDifficulty LevelDifficulty() const = 0;
    virtual int CurrentLvl() const = 0;
    virtual int CurrentStage() const = 0;
    virtual bool PlaysOwnSong() const = 0;
    virtual void SetActiveAutoPlayer(bool value) = 0;
    // The stage is lost.
    virtual void GameOver() = 0;
    // The last note of the stage has gone.
    virtual void FinishTrack() = 0;
    // One group of the achievement table (0 Hours, 1 Points, 2 Levels, 3 FailedStages,
    // 4 MissCombo); null for an index outside it.
    virtual std::vector<Achievement>* AchievementGroup(int index) = 0;
};
