// PanGesture: a drag. It begins once its pointers' centre has moved 10 pixels from where they went
// down (PanStarted, then a first Panned carrying that whole movement), raises Panned for every
// further movement and PanCompleted when the last pointer goes up. A touch that never moves far
// enough makes it fail. LocalDeltaPosition is the last movement in the local space of the object's
// parent (the world for a root), so adding it to localPosition drags the object with the finger.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/input/gesture.h"

namespace engine {

class PanGesture : public Gesture {
public:
    Event<PanGesture*> PanStarted;
    Event<PanGesture*> Panned;
    Event<PanGesture*> PanCompleted;

    glm::vec3 LocalDeltaPosition() const { return localDelta_; }
    glm::vec3 WorldDeltaPosition() const { return worldDelta_; }
    glm::vec2 ScreenDeltaPosition() const { return screenDelta_; }

    bool IsContinuous() const override { return true; }

protected:
    void PointerPressed(int id) override;
    void PointerMoved(int id) override;
    void PointerReleased(int id) override;
    void OnBegan() override;
    void OnCancelled() override;

private:
    // Reports the movement from the last reported position to the current one.
    void Report();

    glm::vec2 start_{0.0f};
    glm::vec2 reported_{0.0f};
    glm::vec3 localDelta_{0.0f};
    glm::vec3 worldDelta_{0.0f};
    glm::vec2 screenDelta_{0.0f};
};

}  // namespace engine
