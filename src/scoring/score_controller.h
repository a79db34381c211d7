// ScoreController: the bookkeeping of the stage being played (score, misses, combo, miss combo and
// the stage record), kept in static fields so every part of the game reaches it. The miss that
// reaches the misses limit loses the stage at once. As a scene component it is the score keeper's
// object, which switches itself off in free play (the static bookkeeping stays usable).
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "src/persistence/stage_object.h"

class ScoreController : public engine::Component {
public:
    static inline int score = 0;
    static inline int misses = 0;
    static inline int combo = 0;
    static inline int _combo = 0;
    static inline int missCombo = 0;
    static inline int bonusMisses = 0;
    static inline bool comBu = false;
    static inline StageObject currentStageObject;

    static inline engine::Event<> OnScoreChange;
    static inline engine::Event<> OnComboChange;
    static inline engine::Event<> OnMissesChange;

    static int Score() { return score; }
    static int Misses() { return misses; }
    // Adds v and the current combo bonus to the score.
    static void Score(int v);
    // Counts a miss for v >= 0 (every caller passes 1), ending the stage at once at the limit;
    // takes misses back for v < 0.
    static void Misses(int v);
    // Counts one miss and leaves the end of the stage to the caller: true when this miss reached
    // the misses limit. Nothing is counted once the limit has been reached.
    static bool CountMiss();
    // The combo bonus of the present combo; remembered in _combo.
    static int Combo();
    // 1 adds a hit to the combo; any other value breaks it.
    static void Combo(int v);
    static int MissCombo();
    static void MissCombo(int v);
    static bool comboBooster() { return comBu; }
    static void comboBooster(bool value) { comBu = value; }

    static void ResetAll();
    // End-of-stage bonuses of a won stage: the level bonus, then the no-miss or all-perfect bonus.
    static void SetBonuses();
    // The level bonus of the current level and stage, also kept in the stage record.
    static int GetLvlBonus();
    // One more miss inside a miss combo: the player's miss-combo progress and the stage record.
    static void IncreaseMissCombo();

protected:
    // In free play the score keeper's display is not wanted: its object switches itself off.
    void Awake() override;
};
