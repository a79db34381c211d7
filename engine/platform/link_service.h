// LinkService: opens a web link in the system's browser. Only http and https links with a host
// are accepted; anything else (other schemes, control characters, blanks, a missing host) is
// refused with a log line and never reaches the system. Accepted links go to SDL_OpenURL, never
// to a shell. A run without a window (headless, tests) logs the link instead of opening it.
// Tests swap the opener for a recorder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine_context.h"

namespace engine::platform {

class LinkService {
public:
    // Hands an accepted link to the system; true when it was opened.
    using Opener = std::function<bool(const std::string& url)>;

    // True when the link was accepted and the opener reported success.
    static bool Open(std::string_view url);
    // Whether a link would be accepted: "http://" or "https://" (any case), a host, no blanks or
    // control characters.
    static bool IsAllowed(std::string_view url);

    // Replaces the opener (a recorder in tests); an empty function restores the system's.
    static void SetOpener(Opener opener);

private:
    static bool SystemOpen(const std::string& url);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        Opener opener;
    };
    static inline Opener& opener = Context<State>().opener;
};

}  // namespace engine::platform
