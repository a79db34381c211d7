#include "src/input/pulsation_animation.h"

#include <algorithm>

#include "src/core/independent_time.h"

// Closeness at which the pulse turns round.
static constexpr float TURN_DISTANCE = 0.05f;

glm::vec3 PulsationAnimation::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                         float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    // The usual polynomial approximation of exp(-omega * dt) for a critically damped spring.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Past the target: stop on it.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

void PulsationAnimation::Start() {
    _transform = transform();
    _transform->localScale = smallScale;
    targetScale = bigScale;
    isIncreas = true;
}

void PulsationAnimation::Update() {
    if (!_transform) return;
    if (glm::distance(_transform->localScale, targetScale) < TURN_DISTANCE) {
        targetScale = isIncreas ? smallScale : bigScale;
        isIncreas = !isIncreas;
    }
    _transform->localScale =
        SmoothDamp(_transform->localScale, targetScale, velocity, smoothTime, IndependentTime::deltaTime);
}
