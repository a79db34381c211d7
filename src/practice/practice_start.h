// PracticeStart: what the practice features add to a run, set up once at start: the timing
// results of every stage with their summary page and stored history, the timing line on the
// scores screen, a replay file of every attempt and, with --replay FILE, the playing back of one.
// All of it lives on one object kept across scenes ("Practice").
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/options.h"
#include "engine/core/scene.h"

class ReplayPlayer;
class ReplayRecorder;
class TimingRecorder;

class PracticeStart : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "Practice";

    static void DefineOptions(engine::Options& options);
    // Makes the practice object. Called once the first scene load has been asked for; gives back
    // the options the command-line stage start is to read (a replay's stage, with --replay).
    static engine::Options Begin(const engine::Options& options);
    static PracticeStart* Instance() { return current.Get(); }

    TimingRecorder* recorder = nullptr;
    ReplayRecorder* replays = nullptr;
    ReplayPlayer* replayer = nullptr;  // with --replay

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(engine::Scene& scene);

    static inline engine::Ref<PracticeStart> current;
    engine::Subscription sceneLoaded;
};
