// What every fuzz program shares: a silent log (each input would print its warnings otherwise)
// that is emptied per input, and a way to stop on a broken promise that libFuzzer reports.
#pragma once

#include <cstdlib>

#include "engine/core/log.h"

namespace fuzz {

inline void StartInput() {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    engine::Log::Clear();
}

// An input the code accepted broke what the code promises about it.
[[noreturn]] inline void Broken() { std::abort(); }

}  // namespace fuzz
