// ReplayRecorder: writes every attempt's inputs to a replay file in the data folder. An attempt
// starts with its stage and ends at its summary, at the next stage's start or when the run ends;
// each tap on a pad is kept with the chart clock it came at, its pad, whether it came as a touch
// (a touch, a pad key, the scripted player) or from a kit that gave its own moment, and that moment.
// Demo runs and replays being played back write nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "src/practice/replay_file.h"

class ReplayRecorder : public engine::Component {
public:
    // Off while a replay plays back, so playing one does not write another.
    bool recording = true;
    // The random seed the run was started with, kept in the files (0 when none was given).
    unsigned long long seed = 0;
    // The attempt under way, when one is.
    const std::optional<ReplayFile>& Attempt() const { return attempt; }
    // The last file written.
    std::string lastWritten;

    // Writes the attempt under way, if it holds any input, and ends it.
    void Flush();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnStageStart();
    void OnTap(int pad, double clock);

    std::optional<ReplayFile> attempt;
    engine::Subscription stageStarts;
    engine::Subscription taps;
    engine::Subscription summaries;
};
