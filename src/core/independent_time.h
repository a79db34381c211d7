// IndependentTime: a frame time that keeps running while the game's time scale is 0, for the
// animations that must move during a pause (the countdown above all). Any active instance
// publishes it; every level scene carries one.
#pragma once

#include "engine/core/component.h"

class IndependentTime : public engine::Component {
public:
    float LastTime = 0.0f;                 // real time since start at the previous frame
    static inline float deltaTime = 0.0f;  // real seconds between the last two frames

protected:
    void Update() override;
};
