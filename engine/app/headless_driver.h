// HeadlessDriver: runs the real frame loop on a fixed step (1/60 s by default) with no window, so a
// run is exactly repeatable. Tests and the --headless program step frames, run until a condition
// and inject pointer and key events at chosen frames.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(double step = 1.0 / 60.0) : step_(step) {}

    double step() const { return step_; }
    int64_t framesRun() const { return framesRun_; }

    void Step(int frames = 1);
    void RunSeconds(double seconds);
    // Steps until the condition holds (checked after each frame) or maxFrames ran; true when it held.
    bool RunUntil(const std::function<bool()>& condition, int64_t maxFrames);

    // Queues an event to arrive at the start of the given frame of this driver (0 = the next one).
    void At(int64_t frame, const InputEvent& event);
    void KeyDown(Key key) { At(framesRun_, {InputEvent::Type::KeyDown, key}); }
    void KeyUp(Key key) { At(framesRun_, {InputEvent::Type::KeyUp, key}); }
    void Type(std::string_view text) { At(framesRun_, InputEvent::Typed(text)); }
    void PointerDown(int id, float x, float y) { At(framesRun_, MakePointer(InputEvent::Type::PointerDown, id, x, y)); }
    void PointerMove(int id, float x, float y) { At(framesRun_, MakePointer(InputEvent::Type::PointerMove, id, x, y)); }
    void PointerUp(int id, float x, float y) { At(framesRun_, MakePointer(InputEvent::Type::PointerUp, id, x, y)); }

private:
    static InputEvent MakePointer(InputEvent::Type type, int id, float x, float y);

    double step_;
    int64_t framesRun_ = 0;
    std::multimap<int64_t, InputEvent> scheduled_;
};

}  // namespace engine
