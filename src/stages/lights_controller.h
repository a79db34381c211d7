// LightsController: five spotlights ("Light0" to "Light4") that roam the lower half of the view.
// Each glides towards a random point along an arc about the view's centre, rests a moment and
// picks the next point, for the life of the scene; unlike the swinging and bobbing shows they
// move whatever the effects setting says.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class LightsController : public engine::Component {
public:
    using Light = engine::Ref<engine::GameObject>;
    static constexpr int LIGHT_COUNT = 5;
    // One glide takes at most this long in game time (the clock runs at half speed in a glide).
    static constexpr float GLIDE_SECONDS = 2.0f;
    // Closer than this to its destination, a light counts as there.
    static constexpr float ARRIVED = 0.01f;

    Light light1;
    Light light2;
    Light light3;
    Light light4;
    Light light5;
    std::vector<Light> lightList;
    float width = 0.0f;   // visible world width
    float height = 0.0f;  // visible world height

    engine::Routine LightAnimation(Light obj);

    // The point `t` of the way from `from` to `to` along the arc between their directions from the
    // world origin, its distance from the origin moving linearly.
    static glm::vec3 SlerpPosition(glm::vec3 from, glm::vec3 to, float t);

protected:
    void Awake() override;
    void Start() override;
};
