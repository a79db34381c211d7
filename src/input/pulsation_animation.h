// PulsationAnimation: makes an object breathe in scale between 0.9 and 1, with critically damped
// smoothing on the unscaled frame time, so the pulse keeps running while the game is paused.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class PulsationAnimation : public engine::Component {
public:
    glm::vec3 smallScale{0.9f, 0.9f, 1.0f};
    glm::vec3 bigScale{1.0f, 1.0f, 1.0f};
    glm::vec3 targetScale{1.0f, 1.0f, 1.0f};
    float smoothTime = 0.3f;
    glm::vec3 velocity{0.0f};  // the smoothing's state
    bool isIncreas = true;

    // Critically damped move of `current` towards `target` over about `smoothTime` seconds, with
    // no speed limit; `velocity` carries the motion from one call to the next. It never overshoots.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                float smoothTime, float deltaTime);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Transform* _transform = nullptr;
};
