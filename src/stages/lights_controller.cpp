#include "src/stages/lights_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "src/persistence/settings.h"

void LightsController::Awake() {
    Light* fields[LIGHT_COUNT] = {&light1, &light2, &light3, &light4, &light5};
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        const std::string name = "Light" + std::to_string(i);
        engine::GameObject* light = gameObject()->Find(name);
        if (!light) {
            engine::Log::Warning(
                engine::Log::Cat("Spotlight '", name, "' is missing under '", gameObject()->name, "'"));
            continue;
        }
        *fields[i] = light;
        lightList.push_back(light);
    }
    width = Settings::OrthographicWidth();
    height = Settings::OrthographicHeihgt();
}

void LightsController::Start() {
    for (const Light& light : lightList) StartRoutine(LightAnimation(light));
}

engine::Routine LightsController::LightAnimation(Light obj) {
    if (!obj) co_return;
    float elapsed = 0.0f;
    const glm::vec3 destination{engine::Random::Range(-width / 2.0f, width / 2.0f),
                                engine::Random::Range(-height / 2.0f, 0.0f), obj->transform.position().z};
    while (elapsed < GLIDE_SECONDS && glm::distance(obj->transform.position(), destination) > ARRIVED) {
        // Each step starts where the last one left the light, so the glide slows as it arrives. The
        // arc is taken in the screen plane and the light keeps its depth: an arc through depth
        // would bulge away from the camera a little with every glide, until the light sank behind
        // the scenery in front of it.
        const glm::vec3 at = obj->transform.position();
        const glm::vec3 step =
            SlerpPosition({at.x, at.y, 0.0f}, {destination.x, destination.y, 0.0f}, elapsed / GLIDE_SECONDS);
        obj->transform.SetPosition({step.x, step.y, destination.z});
        elapsed += engine::Time::deltaTime * 0.5f;
        co_await engine::NextFrame{};
        if (!obj) co_return;
    }
    co_await engine::Seconds{engine::Random::Range(0.1f, 0.7f)};
    StartRoutine(LightAnimation(obj));
}

glm::vec3 LightsController::SlerpPosition(glm::vec3 from, glm::vec3 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < 1e-6f || toLength < 1e-6f) return glm::mix(from, to, t);
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    const float sine = std::sin(angle);
    // Nearly the same or opposite directions have no single arc between them: go straight.
    if (sine < 1e-4f) return glm::mix(from, to, t);
    const glm::vec3 direction = (std::sin((1.0f - t) * angle) * a + std::sin(t * angle) * b) / sine;
    return direction * glm::mix(fromLength, toLength, t);
}
