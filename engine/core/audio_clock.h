// AudioClock: the audio output's frame count as every module reads it. The audio system sets the
// source when it opens a device and clears it when it closes; input stamps each event with it, so
// a tap is timed from the moment it was made. Core owns it so that neither of the two has to
// know the other.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/engine_context.h"

namespace engine {

struct AudioClock {
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::function<int64_t()> source;
    };
    // Empty while no audio device runs.
    static inline std::function<int64_t()>& source = Context<State>().source;
    // The frame now, or 0 without an audio device.
    static int64_t Frame() { return source ? source() : 0; }
};

}  // namespace engine
