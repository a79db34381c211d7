// EventClock: how long an input event waited before the frame polled it. SDL stamps an event when
// it pumps it, which on X11 is the frame's own poll, so a key could wait a whole frame unseen. The
// X server stamps every key and button with its own clock; EventClock reads that stamp from the
// window system's message SDL sends just before the event, and maps the server's clock onto
// SDL's by the smallest difference seen so far (the delivery of the quickest event). Elsewhere,
// or when no server stamp came with the event, SDL's own stamp is used.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace engine {

class EventClock {
public:
    // Asks SDL for the window system's messages (call once the video subsystem runs).
    static void Enable();
    // Every event, in order: a window system message carrying a server stamp is kept for the
    // input event that follows it.
    void Note(const SDL_Event& event);
    // Milliseconds the input event waited, at most MAX_WAIT_MS.
    uint32_t WaitedMs(const SDL_Event& event);

    static constexpr uint32_t MAX_WAIT_MS = 250;

private:
    std::optional<uint32_t> serverStamp;  // of the message just seen
    std::optional<int64_t> offset;        // SDL ticks minus server time, the least seen
};

}  // namespace engine
