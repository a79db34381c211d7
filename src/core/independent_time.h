// IndependentTime: the unscaled frame time, for the interface that has to move while play is frozen
// at time scale 0 (the countdown, popups, pulsing buttons). Whichever instance is active publishes
// it; each level scene holds one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_context.h"

class IndependentTime : public engine::Component {
public:
    float LastTime = 0.0f;                 // real time since start at the previous frame
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        float deltaTime = 0.0f;  // real seconds between the last two frames
    };
    static inline float& deltaTime = engine::Context<State>().deltaTime;

protected:
    void Update() override;
};
