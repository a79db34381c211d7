// UIBonusesButton: the icon of the bonus on offer.
#include "src/input/ui_bonuses_button.h"

#include "src/scoring/bonuses_controller.h"

engine::GameObject* UIBonusesButton::Icon(engine::Ref<engine::GameObject>& cache, const char* name) {
    if (!cache) cache = gameObject()->Find(name);
    return cache.Get();
}

engine::GameObject* UIBonusesButton::moreLives3() { return Icon(icon3MoreLives, "3MoreLives"); }
engine::GameObject* UIBonusesButton::moreLives6() { return Icon(icon6MoreLives, "6MoreLives"); }
engine::GameObject* UIBonusesButton::autoPlayer() { return Icon(iconAutoPlayer, "AutoPlayer"); }
engine::GameObject* UIBonusesButton::comboBooster() { return Icon(iconComboBooster, "ComboBooster"); }

void UIBonusesButton::HideIcons() {
    for (engine::GameObject* icon : {moreLives3(), moreLives6(), autoPlayer(), comboBooster()}) {
        if (icon) icon->SetActive(false);
    }
}

void UIBonusesButton::Awake() {
    UIButtonClick::Awake();
    buttonClickAction = GUIModel::GuiActions::Bonuses;
    HideIcons();
}

void UIBonusesButton::OnEnable() {
    UIButtonClick::OnEnable();
    BonusChange();
    bonusChange = BonusesController::OnBonusChange.Subscribe([this] { BonusChange(); });
}

void UIBonusesButton::OnDisable() {
    UIButtonClick::OnDisable();
    bonusChange.Reset();
}

void UIBonusesButton::BonusChange() {
    HideIcons();
    engine::GameObject* shown = nullptr;
    switch (BonusesController::GetCurrentBonus()) {
        case BonusesKind::AutoPlayer: shown = autoPlayer(); break;
        case BonusesKind::ComboBooster: shown = comboBooster(); break;
        case BonusesKind::MoreMisses: shown = moreLives3(); break;
        case BonusesKind::MoreMoreMisses: shown = moreLives6(); break;
        case BonusesKind::None: break;
    }
    if (shown) shown->SetActive(true);
}
