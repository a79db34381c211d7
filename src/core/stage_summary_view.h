// StageSummaryView: what the stage's end asks of the level scene's summary popup. The popup lives
// with the screens, above the stage logic; the game controller finds it through this interface so
// that the logic never names a screen.
#pragma once

class StageObject;

class StageSummaryView {
public:
    virtual ~StageSummaryView() = default;

    // Opens the summary of the stage just ended.
    virtual void Show(int score, int highScore, const StageObject& stageObject) = 0;
    // Leaves the summary for the stage choice; `hide` closes the summary first.
    virtual void BackToStages(bool hide) = 0;
};
