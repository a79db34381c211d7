#include "src/scoring/score_gui_controller.h"

#include "engine/core/game_object.h"
#include "src/scoring/score_controller.h"

namespace {

engine::Text* Label(engine::GameObject* owner, engine::Ref<engine::Text>& cache, const char* name,
                    std::string& caption) {
    if (cache) return cache.Get();
    engine::GameObject* child = owner->Find(name);
    cache = child ? child->GetComponent<engine::Text>() : nullptr;
    if (cache) caption = cache->text;
    return cache.Get();
}

}  // namespace

engine::Text* ScoreGUIController::scoreText() { return Label(gameObject(), _scoreText, "Score", baseScoreText); }

engine::Text* ScoreGUIController::missesText() { return Label(gameObject(), _missesText, "Misses", baseMissesText); }

void ScoreGUIController::Start() {
    ScoreController_OnScoreChange();
    ScoreController_OnMisesChange();
}

void ScoreGUIController::OnEnable() {
    onScoreChange = ScoreController::OnScoreChange.Subscribe([this] { ScoreController_OnScoreChange(); });
    onMissesChange = ScoreController::OnMissesChange.Subscribe([this] { ScoreController_OnMisesChange(); });
}

void ScoreGUIController::OnDisable() {
    onScoreChange.Reset();
    onMissesChange.Reset();
}

void ScoreGUIController::ScoreController_OnScoreChange() {
    if (engine::Text* label = scoreText()) label->text = baseScoreText + std::to_string(ScoreController::score);
}

void ScoreGUIController::ScoreController_OnMisesChange() {
    if (engine::Text* label = missesText()) label->text = baseMissesText + std::to_string(ScoreController::misses);
}
