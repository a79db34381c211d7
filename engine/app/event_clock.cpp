#include "engine/app/event_clock.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace engine {

void EventClock::Enable() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

void EventClock::Note(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT) return;
    serverStamp.reset();
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = message->msg.x11.event;
    if (x.type == KeyPress || x.type == KeyRelease) serverStamp = static_cast<uint32_t>(x.xkey.time);
    if (x.type == ButtonPress || x.type == ButtonRelease) serverStamp = static_cast<uint32_t>(x.xbutton.time);
#endif
}

uint32_t EventClock::WaitedMs(const SDL_Event& event) {
    const uint32_t now = SDL_GetTicks();
    uint32_t waited = now - event.common.timestamp;
    if (serverStamp) {
        // Both clocks count milliseconds and wrap at 32 bits; their difference does not.
        const auto difference = static_cast<int64_t>(static_cast<int32_t>(now - *serverStamp));
        if (!offset || difference < *offset) offset = difference;
        waited = static_cast<uint32_t>(std::max<int64_t>(0, difference - *offset));
        serverStamp.reset();
    }
    return std::min(waited, MAX_WAIT_MS);
}

}  // namespace engine
