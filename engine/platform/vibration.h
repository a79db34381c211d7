// Vibration: the device's default short vibration. On desktop it rumbles every connected game
// controller that can; without one (or in a headless run) it does nothing but count, which is
// what tests read.
#pragma once

#include "engine/core/engine_context.h"

namespace engine::platform {

class Vibration {
public:
    static constexpr int RUMBLE_MS = 40;  // a tap's worth: felt, never in the way of the next note

    static void Vibrate();
    static int Count() { return count; }
    static void ResetCount() { count = 0; }

private:
    static void OpenControllers();
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        int count = 0;
    };
    static inline int& count = Context<State>().count;
};

}  // namespace engine::platform
