// ReplayPlayer: plays a replay file's inputs back into the stage it was recorded on (--replay
// FILE). Each input goes in on the frame where the chart clock reaches the clock it was recorded
// at, through the path it first came by: a touch is a finger going down on the pad's touch area
// in the next frame's input step (where the recorded tap came), a kit's strike is handed to its
// pad at once with the moment the player heard its song position. So a headless replay of a headless attempt
// makes the same judgements, the same score and the same sound, frame for frame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "src/practice/replay_file.h"

namespace engine {
class Options;
}

class ReplayPlayer : public engine::Component {
public:
    static constexpr int FIRST_POINTER_ID = -3000;

    ReplayFile replay;
    size_t next = 0;  // the first input not played yet
    bool Done() const { return next >= replay.inputs.size(); }

    // The options that start the replay's stage (level, stage, difficulty) when --replay is given,
    // else the options as they are; `error` is set (and nothing should start) when the file is
    // unusable or the options contradict it.
    static engine::Options StageOptions(const engine::Options& options, ReplayFile& replay, std::string& error);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Play(const ReplayFile::Input& input);
    void LiftFingers();

    bool started = false;
    std::vector<int> fingersDown;
    engine::Subscription stageStarts;
};
