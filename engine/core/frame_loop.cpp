#include "engine/core/frame_loop.h"

#include "engine/core/routine.h"
#include "engine/core/run_status.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

void FrameLoop::Frame(double realDelta) {
    for (auto& s : subsystems) s->PollEvents();
    Time::Advance(realDelta);
    for (auto& s : subsystems) s->AdvanceTime(realDelta);
    SceneManager::ProcessPendingLoad();
    if (inputStep.dispatch) inputStep.dispatch();
    World::RunStarts();
    World::RunUpdates();
    Routines::ResumeFrame();
    World::RunLateUpdates();
    for (auto& s : subsystems) s->Draw();
    Routines::ResumeEndOfFrame();
    World::FlushDestroyed();
}

void FrameLoop::AddSubsystem(std::unique_ptr<Subsystem> subsystem) { subsystems.push_back(std::move(subsystem)); }

void FrameLoop::ShutdownSubsystems() {
    while (!subsystems.empty()) {
        subsystems.back()->Shutdown();
        subsystems.pop_back();
    }
}

bool FrameLoop::RemoveSubsystem(Subsystem* subsystem) {
    for (auto it = subsystems.begin(); it != subsystems.end(); ++it) {
        if (it->get() != subsystem) continue;
        std::unique_ptr<Subsystem> removed = std::move(*it);
        subsystems.erase(it);
        removed->Shutdown();
        return true;
    }
    return false;
}

void ResetEngineState() {
    World::Reset();
    Time::Reset();
    RunStatus::Reset();
    FrameLoop::ResetInput();
    FrameLoop::ClearQuit();
}

}  // namespace engine
