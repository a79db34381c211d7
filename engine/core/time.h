// Time: the frame clock. Scaled time stops while timeScale is 0 (a paused game); unscaled and
// real time keep running so pause menus can animate.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Longest scaled step of one frame: a hitch must not teleport the game.
    static constexpr double MAX_DELTA = 1.0 / 3.0;

    static inline float timeScale = 1.0f;
    static inline float deltaTime = 0.0f;          // min(real delta, MAX_DELTA) x timeScale
    static inline float unscaledDeltaTime = 0.0f;  // real delta of this frame
    static inline double time = 0.0;               // sum of deltaTime
    static inline double unscaledTime = 0.0;       // sum of unscaledDeltaTime
    static inline double realtimeSinceStartup = 0.0;
    static inline int64_t frameCount = 0;

    // Step 1 of a frame: advance every clock by one real step.
    static void Advance(double realDelta);
    static void Reset();
};

}  // namespace engine
