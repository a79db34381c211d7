// ReplayRecorder: writes every attempt's inputs to a replay file in the data folder. An attempt
// starts with its stage and ends at its summary, at the next stage's start or when the run ends;
// each tap on a pad (from the judgement it ended in) is kept with the chart clock it came at, its
// pad, whether it came as a touch (a touch, a pad key, a button, the scripted player) or from a
// kit or a MIDI file that gave its own moment, and then the song position the player heard at that
// moment. Demo runs and replays being played back write nothing. The file is written at the end
// of the frame the summary opened in, so the judgement that ended the stage is kept too.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "src/core/events_log.h"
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
    void LateUpdate() override;

private:
    void OnStageStart();
    void OnJudge(const EventsLog::Judgement& judgement);

    std::optional<ReplayFile> attempt;
    engine::Subscription stageStarts;
    engine::Subscription judgements;
    engine::Subscription summaries;
    bool ending = false;  // the summary opened: written at the end of the frame
};
