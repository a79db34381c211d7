// UIBonusesButton: the stage chooser's bonus button. It shows the icon of the bonus on offer
// (children "3MoreLives", "6MoreLives", "AutoPlayer", "ComboBooster") and follows every change of
// the offer while it is enabled.
#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "src/input/ui_button_click.h"
#include "src/scoring/bonuses_kind.h"

class UIBonusesButton : public UIButtonClick {
public:
    engine::GameObject* moreLives3();
    engine::GameObject* moreLives6();
    engine::GameObject* autoPlayer();
    engine::GameObject* comboBooster();

    // Hides the four icons, then shows the one of the bonus on offer (none for None).
    void BonusChange();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject* Icon(engine::Ref<engine::GameObject>& cache, const char* name);
    void HideIcons();

    engine::Ref<engine::GameObject> icon3MoreLives;
    engine::Ref<engine::GameObject> icon6MoreLives;
    engine::Ref<engine::GameObject> iconAutoPlayer;
    engine::Ref<engine::GameObject> iconComboBooster;
    engine::Subscription bonusChange;
};
