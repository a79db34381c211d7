// StagePlayView: the play under way as the chart player, the notes, the judging and the records
// see it: mode, difficulty, level and stage, whether a song of the player's own is played, the
// auto-player flag, what ends a stage (a loss, the notes that left play, the last note, the song's
// end) and the achievement table. The game controller implements it; the parts it
// builds on reach it through ApplicationStateView, so that they never name the controller.
#pragma once

#include <span>
#include <vector>

#include "src/core/game_modes.h"
#include "src/core/levels_difficulty.h"

class Achievement;
struct LeftPlay;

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
    // The notes that left play in one update: a miss among them may lose the stage.
    virtual void NotesLeftPlay(std::span<const LeftPlay> left) = 0;
    virtual void UnlockNextStage() = 0;
    // The stage's song has ended: what follows is decided.
    virtual void EndGame() = 0;
    virtual void DisableGUI(bool disabled) = 0;
    // One group of the achievement table (0 Hours, 1 Points, 2 Levels, 3 FailedStages,
    // 4 MissCombo); null for an index outside it.
    virtual std::vector<Achievement>* AchievementGroup(int index) = 0;
};
