#include "src/core/independent_time.h"

#include "engine/core/time.h"

void IndependentTime::Update() {
    // The previous time starts at 0, so the first frame's delta is the whole time since start.
    deltaTime = static_cast<float>(engine::Time::realtimeSinceStartup) - LastTime;
    LastTime = static_cast<float>(engine::Time::realtimeSinceStartup);
}
