// TimingScoresRow: the timing history of the stage the scores table shows, in the scores scene's
// left column above the trophy: the last attempt's accuracy, the best and how many attempts are
// kept. It follows the table's choice of level, stage and difficulty and stays hidden for a stage
// with no history. Added to the scores scene when it loads, under its "Column".
#pragma once

#include <tuple>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/text.h"
#include "src/practice/timing_history.h"

class ScoresSceneController;

class TimingScoresRow : public engine::Component {
public:
    // Adds the row to the loaded scores scene; null when the scene lacks the table.
    static TimingScoresRow* AddTo(ScoresSceneController& controller);

    // Shows the history of `key` (or hides the row when it has none).
    void Show(const TimingHistory::StageKey& key);

    engine::Ref<engine::GameObject> line;
    engine::Ref<engine::Text> value;

protected:
    void Update() override;

private:
    engine::Ref<ScoresSceneController> controller;
    TimingHistory history;
    TimingHistory::StageKey shownKey{-1, -1, false};
};
