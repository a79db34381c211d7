// ReleaseGesture: raises Released when the last of the pointers that went down on the object goes
// up, wherever that is; GetTargetHitResult then tells whether it went up over the object.
#pragma once

#include "engine/core/event.h"
#include "engine/input/gesture.h"

namespace engine {

class ReleaseGesture : public Gesture {
public:
    Event<ReleaseGesture*> Released;

protected:
    void PointerPressed(int id) override;
    void PointerReleased(int id) override;
    void OnRecognized() override;
};

}  // namespace engine
