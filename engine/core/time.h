// Time: the frame clock. Scaled time stops while timeScale is 0 (a paused game); unscaled and
// real time keep running so pause menus can animate.
#pragma once

#include <cstdint>

#include "engine/core/engine_context.h"

namespace engine {

class Time {
public:
    // Longest scaled step of one frame: a hitch must not teleport the game.
    static constexpr double MAX_DELTA = 1.0 / 3.0;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        float timeScale = 1.0f;
        float deltaTime = 0.0f;          // min(real delta, MAX_DELTA) x timeScale
        float unscaledDeltaTime = 0.0f;  // real delta of this frame
        double time = 0.0;               // sum of deltaTime
        double unscaledTime = 0.0;       // sum of unscaledDeltaTime
        double realtimeSinceStartup = 0.0;
        int64_t frameCount = 0;
    };
    static inline float& timeScale = Context<State>().timeScale;
    static inline float& deltaTime = Context<State>().deltaTime;
    static inline float& unscaledDeltaTime = Context<State>().unscaledDeltaTime;
    static inline double& time = Context<State>().time;
    static inline double& unscaledTime = Context<State>().unscaledTime;
    static inline double& realtimeSinceStartup = Context<State>().realtimeSinceStartup;
    static inline int64_t& frameCount = Context<State>().frameCount;

    // Step 1 of a frame: advance every clock by one real step.
    static void Advance(double realDelta);
    static void Reset();
};

}  // namespace engine
