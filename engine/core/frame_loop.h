// FrameLoop: one frame of the engine, in its fixed order:
//   1 platform events, time advances   2 pending scene load   3 input dispatch
//   4 Start, then Update               5 routines (frames, times, predicates)
//   6 LateUpdate   7 draw   8 end-of-frame routines   9 destroyed objects removed
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/subsystem.h"

namespace engine {

class FrameLoop {
public:
    static void Frame(double realDelta);

    static void AddSubsystem(std::unique_ptr<Subsystem> subsystem);
    static const std::vector<std::unique_ptr<Subsystem>>& Subsystems() { return subsystems; }
    template <class T>
    static T* Find() {
        for (auto& s : subsystems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    // Shuts the subsystems down in reverse order and forgets them.
    static void ShutdownSubsystems();
    // Shuts one subsystem down and forgets it; false when it is not in the loop. Lets a test
    // remove a service it added without touching the others.
    static bool RemoveSubsystem(Subsystem* subsystem);

    // Step 3 belongs to the input module, which sits above core: it hands in its dispatch and its
    // reset when its first event is queued. Until then a frame has no input to dispatch.
    struct InputStep {
        void (*dispatch)();
        void (*reset)();
    };
    static void SetInputStep(InputStep step) { inputStep = step; }
    static void ResetInput() {
        if (inputStep.reset) inputStep.reset();
    }

    static void RequestQuit() { quitRequested = true; }
    static bool QuitRequested() { return quitRequested; }
    static void ClearQuit() { quitRequested = false; }

private:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<std::unique_ptr<Subsystem>> subsystems;
        bool quitRequested = false;
        InputStep inputStep{nullptr, nullptr};
    };
    static inline std::vector<std::unique_ptr<Subsystem>>& subsystems = Context<State>().subsystems;
    static inline bool& quitRequested = Context<State>().quitRequested;
    static inline InputStep& inputStep = Context<State>().inputStep;
};

// Resets every engine-wide state: objects, scenes, routines, time, input, quit flag. Tests call it
// between cases; registrations of scenes and templates stay.
void ResetEngineState();

}  // namespace engine
