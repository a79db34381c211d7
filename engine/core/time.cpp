#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    unscaledDeltaTime = static_cast<float>(realDelta);
    deltaTime = static_cast<float>(std::min(realDelta, MAX_DELTA) * timeScale);
    time += deltaTime;
    unscaledTime += realDelta;
    realtimeSinceStartup += realDelta;
    ++frameCount;
}

void Time::Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    time = unscaledTime = realtimeSinceStartup = 0.0;
    frameCount = 0;
}

}  // namespace engine
