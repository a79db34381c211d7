// PracticeStart: what the practice features add to a run, set up once at start: the timing
// results of every stage with their summary page and stored history, and the timing line on the
// scores screen. All of it lives on one object kept across scenes ("Practice").
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace engine {
class Options;
}
class TimingRecorder;

class PracticeStart : public engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "Practice";

    static void DefineOptions(engine::Options& options);
    // Makes the practice object. Called once the first scene load has been asked for.
    static PracticeStart* Begin(const engine::Options& options);
    static PracticeStart* Instance() { return current.Get(); }

    TimingRecorder* recorder = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(engine::Scene& scene);

    static inline engine::Ref<PracticeStart> current;
    engine::Subscription sceneLoaded;
};
