#include "engine/app/headless_driver.h"

#include "engine/core/frame_loop.h"

namespace engine {

InputEvent HeadlessDriver::MakePointer(InputEvent::Type type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    return e;
}

void HeadlessDriver::At(int64_t frame, const InputEvent& event) { scheduled_.emplace(frame, event); }

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        auto range = scheduled_.equal_range(framesRun_);
        for (auto it = range.first; it != range.second; ++it) Input::Queue(it->second);
        scheduled_.erase(range.first, range.second);
        FrameLoop::Frame(step_);
        ++framesRun_;
    }
}

void HeadlessDriver::RunSeconds(double seconds) {
    const auto frames = static_cast<int64_t>(seconds / step_ + 0.5);
    for (int64_t i = 0; i < frames; ++i) Step();
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& condition, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

}  // namespace engine
