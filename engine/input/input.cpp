#include "engine/input/input.h"

#include <algorithm>

namespace engine {

static int Index(Key key) { return static_cast<int>(key); }

bool Input::GetKeyDown(Key key) { return down[Index(key)]; }
bool Input::GetKeyUp(Key key) { return up[Index(key)]; }
bool Input::GetKey(Key key) { return held[Index(key)]; }

void Input::Queue(const InputEvent& event) {
    InputEvent e = event;
    if (clockFrame) e.arrivalFrame = clockFrame();
    queue.push_back(e);
}

void Input::Dispatch() {
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    auto events = std::move(queue);
    queue.clear();
    for (const InputEvent& e : events) {
        dispatching = true;
        dispatchFrame = e.arrivalFrame;
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                if (held[Index(e.key)]) continue;  // key repeat is not a new press
                held[Index(e.key)] = down[Index(e.key)] = true;
                for (auto& observer : keyObservers) observer(e);
                break;
            case InputEvent::Type::KeyUp:
                if (!held[Index(e.key)]) continue;
                held[Index(e.key)] = false;
                up[Index(e.key)] = true;
                for (auto& observer : keyObservers) observer(e);
                break;
            default:
                if (pointerHandler) pointerHandler(e);
                break;
        }
    }
    dispatching = false;
}

void Input::Reset() {
    std::fill(std::begin(held), std::end(held), false);
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    queue.clear();
}

}  // namespace engine
