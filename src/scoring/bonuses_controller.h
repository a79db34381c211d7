// BonusesController: the one random bonus offered at each stage choice, won by watching a rewarded
// video and applied at every start of the stage until the end-of-stage popup clears it. State in
// static fields, like the score bookkeeping it writes into.
#pragma once

#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "src/scoring/bonuses_kind.h"

class BonusesController {
public:
    using BonusesEvent = engine::Event<>;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        BonusesKind currentBonus = BonusesKind::None;  // offered at the present stage choice
        BonusesKind choosenBonus = BonusesKind::None;  // won, applied at stage start
        BonusesEvent OnBonusChange;
    };
    static inline BonusesKind& currentBonus = engine::Context<State>().currentBonus;
    static inline BonusesKind& choosenBonus = engine::Context<State>().choosenBonus;
    // Raised when an offer is drawn and when a bonus is applied.
    static inline BonusesEvent& OnBonusChange = engine::Context<State>().OnBonusChange;

    // A fresh offer: everything reset, then one bonus drawn.
    static void GetRandomBonus();
    // One of the four bonuses with equal chance; level 1 offers the combo booster instead of the
    // auto player.
    static BonusesKind ChooseRandomBonus();
    // The offered bonus has been won.
    static void ChooseBonus();
    // Applies the won bonus (after the bookkeeping's reset at every stage start).
    static void SetBonus();
    static void ResetBonuses();
    static BonusesKind GetCurrentBonus() { return currentBonus; }
};
