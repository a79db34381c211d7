// StageSummaryView: what the stage's end asks of the level scene's summary popup. The popup lives
// with the screens, above the stage logic; the game controller finds it through this interface so
// that the logic never names a screen.
#pragma once

#include "engine/core/engine_context.h"
#include "engine/core/event.h"

class StageObject;

class StageSummaryView {
public:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Event<> OnShown;
    };
    // Raised each time a summary is shown; the popup names it OnGameEnd. It is kept here, below
    // the screens, so that what reacts to it (the pads release the auto-player) need not reach up.
    static inline engine::Event<>& OnShown = engine::Context<State>().OnShown;

    virtual ~StageSummaryView() = default;

    // Opens the summary of the stage just ended.
    virtual void Show(int score, int highScore, const StageObject& stageObject) = 0;
    // Leaves the summary for the stage choice; `hide` closes the summary first.
    virtual void BackToStages(bool hide) = 0;
};
