// StageBookkeeping: what the end of a career stage writes into the player's progress, as one function
// of the save game, the player's statistics and the stage's result. It needs no scene, no popup and
// no clock, so every rule of it (a better score only, one level unlock, the failed-stage count) is
// checked on plain records; the game controller calls it and then does the showing and reporting.
#pragma once

#include "src/core/game_controller.h"
#include "src/persistence/stage_object.h"

class PlayerGameState;
class SaveGame;

class StageBookkeeping {
public:
    // One finished career stage.
    struct StageResult {
        int level = 1;
        int stage = 1;
        EndGameStates state = EndGameStates::WIN;
        int score = 0;       // with the end-of-stage bonuses of a won stage already added
        StageObject record;  // the stage's counters, stored when the score is a new best
    };

    // What the bookkeeping changed, for the caller's reports.
    struct Outcome {
        bool failed = false;         // a lost stage: one more FailedStages step
        bool newBest = false;        // the record replaced the stored one
        int pointsGained = 0;        // by which the new best beat the old one
        bool levelUnlocked = false;  // stage 5 opened the next level
        int mainScore = 0;           // the total of every stored best, both difficulties (won stages)
    };

    // Applies the result to the save game (at the difficulty being played) and the statistics.
    // Saving the documents and reporting the total are the caller's.
    static Outcome Settle(SaveGame& save, PlayerGameState& player, const StageResult& result);
};
