// ScoreGUIController: the running score and misses count of a level scene. Each label keeps the
// caption it was authored with and shows the number after it, refreshed on every change the score
// bookkeeping announces.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/text.h"

class ScoreGUIController : public engine::Component {
public:
    std::string baseScoreText;   // the score label's caption
    std::string baseMissesText;  // the misses label's caption

    // The labels, children "Score" and "Misses", looked up on first use (the caption is taken then).
    engine::Text* scoreText();
    engine::Text* missesText();

    void ScoreController_OnScoreChange();
    void ScoreController_OnMisesChange();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::Text> _missesText;
    engine::Subscription onScoreChange;
    engine::Subscription onMissesChange;
};
