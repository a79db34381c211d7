// ScoreController: the front of the stage's score. The score itself is one StageScore value held
// here for the whole run; the static fields below are references into it, kept because every part
// of the game and its tests reach the score by those names. Changes go through the operations,
// which pass the judging's results to the value and then raise the change events, once the value
// is consistent. The miss that reaches the misses limit loses the stage at once (Misses), unless the
// caller counts it with CountMiss and decides itself. As a scene component it is the score keeper's
// object, which switches itself off in free play (the bookkeeping stays usable).
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "src/persistence/stage_object.h"
#include "src/scoring/hit_kind.h"
#include "src/scoring/stage_score.h"

class ScoreController : public engine::Component {
public:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        StageScore current;
        engine::Event<> OnScoreChange;
        engine::Event<> OnComboChange;
        engine::Event<> OnMissesChange;
    };
    // The score of the stage being played.
    static inline StageScore& current = engine::Context<State>().current;

    static inline int& score = current.score;
    static inline int& misses = current.misses;
    static inline int& combo = current.combo;
    static inline int& _combo = current.comboBonus;
    static inline int& missCombo = current.missCombo;
    static inline int& bonusMisses = current.bonusMisses;
    static inline bool& comBu = current.comboBooster;
    static inline StageObject& currentStageObject = current.record;

    static inline engine::Event<>& OnScoreChange = engine::Context<State>().OnScoreChange;
    static inline engine::Event<>& OnComboChange = engine::Context<State>().OnComboChange;
    static inline engine::Event<>& OnMissesChange = engine::Context<State>().OnMissesChange;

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
    // A judged hit (Good, Brilliant, Perfect): combo, record and points; returns the hit's points.
    static int Hit(HitKind kind);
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

private:
    // The stage's score, priced at the difficulty being played.
    static StageScore& Stage();
    // Raises the events of the parts a change moved, combo first, misses last.
    static void Announce(unsigned changes);
};
