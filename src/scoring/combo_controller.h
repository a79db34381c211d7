// ComboController: the combo badge (x2, x3 or x5, picked by the exact bonus value, so unknown values
// show none) and the miss-combo warning, restarted on each misses change that happens inside a run
// of misses. It sits at the combo height above the origin.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class ComboController : public engine::Component {
public:
    int currentCombo = 0;  // the combo bonus last shown

    // Children of the same names, looked up on first use.
    engine::GameObject* ComboX2();
    engine::GameObject* ComboX3();
    engine::GameObject* ComboX5();
    engine::GameObject* MissCombo();

    // The badge a combo bonus value shows: "ComboX2", "ComboX3", "ComboX5", or null for none.
    static const char* BadgeOf(int bonus);

    void ScoreController_OnComboChange();
    void ScoreController_OnMissesChange();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject* Child(engine::Ref<engine::GameObject>& cache, const char* name);

    engine::Ref<engine::GameObject> comboX2;
    engine::Ref<engine::GameObject> comboX3;
    engine::Ref<engine::GameObject> comboX5;
    engine::Ref<engine::GameObject> missCombo;
    engine::Subscription onComboChange;
    engine::Subscription onMissesChange;
};
