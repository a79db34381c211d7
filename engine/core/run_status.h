// RunStatus: whether this run did what its command line asked. A part that could not (the stage
// never started, the screenshot or the recording could not be written) says so here, and the
// program then ends with a non-zero status instead of reporting success.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"

namespace engine {

class RunStatus {
public:
    static void Fail(std::string_view what) {
        Log::Error(what);
        if (first.empty()) first = what;
        ++failures;
    }
    static bool failed() { return failures > 0; }
    static const std::string& firstFailure() { return first; }
    static void Reset() {
        failures = 0;
        first.clear();
    }

private:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        int failures = 0;
        std::string first;
    };
    static inline int& failures = Context<State>().failures;
    static inline std::string& first = Context<State>().first;
};

}  // namespace engine
