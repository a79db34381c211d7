#include "src/scoring/combo_controller.h"

#include <string_view>

#include "src/core/constants.h"
#include "src/scoring/score_controller.h"

using engine::GameObject;

GameObject* ComboController::Child(engine::Ref<GameObject>& cache, const char* name) {
    if (!cache) cache = gameObject()->Find(name);
    return cache.Get();
}

GameObject* ComboController::ComboX2() { return Child(comboX2, "ComboX2"); }
GameObject* ComboController::ComboX3() { return Child(comboX3, "ComboX3"); }
GameObject* ComboController::ComboX5() { return Child(comboX5, "ComboX5"); }
GameObject* ComboController::MissCombo() { return Child(missCombo, "MissCombo"); }

const char* ComboController::BadgeOf(int bonus) {
    // The bonus values of both difficulties, with and without the booster. HARD with the booster
    // (16, 30, 50) has no badge.
    switch (bonus) {
        case 2:
        case 4:
        case 8: return "ComboX2";
        case 3:
        case 6:
        case 15: return "ComboX3";
        case 5:
        case 10:
        case 25: return "ComboX5";
        default: return nullptr;
    }
}

void ComboController::Awake() { transform()->SetPosition({0.0f, Constants::GameModel::COMBO_OBJECT_POSITION, 0.0f}); }

void ComboController::OnEnable() {
    onComboChange = ScoreController::OnComboChange.Subscribe([this] { ScoreController_OnComboChange(); });
    onMissesChange = ScoreController::OnMissesChange.Subscribe([this] { ScoreController_OnMissesChange(); });
}

void ComboController::OnDisable() {
    onComboChange.Reset();
    onMissesChange.Reset();
}

void ComboController::ScoreController_OnComboChange() {
    currentCombo = ScoreController::Combo();
    GameObject* badges[] = {ComboX2(), ComboX3(), ComboX5()};
    for (GameObject* badge : badges) {
        if (badge) badge->SetActive(false);
    }
    const char* shown = BadgeOf(currentCombo);
    if (!shown) return;
    if (GameObject* badge = gameObject()->Find(shown)) badge->SetActive(true);
}

void ComboController::ScoreController_OnMissesChange() {
    if (ScoreController::MissCombo() != Constants::Scores::MISS_COMBO_MULTIPLIER) return;
    ScoreController::IncreaseMissCombo();
    // Restarted: hidden, then shown, so its animation plays again.
    if (GameObject* warning = MissCombo()) {
        warning->SetActive(false);
        warning->SetActive(true);
    }
}
