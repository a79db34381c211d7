// PressGesture: raises Pressed when a first pointer goes down on the object (more pointers joining
// while it is held raise nothing more).
#pragma once

#include "engine/core/event.h"
#include "engine/input/gesture.h"

namespace engine {

class PressGesture : public Gesture {
public:
    Event<PressGesture*> Pressed;

protected:
    void PointerPressed(int id) override;
    void PointerReleased(int id) override;
    void OnRecognized() override;
};

}  // namespace engine
