// HitData: what a touch hit: a 2D collider (with its object and the world point) or nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/collider_2d.h"

namespace engine {

struct HitData {
    enum class HitType { None, Hit2D };

    HitType type = HitType::None;
    Ref<GameObject> target;
    Ref<Collider2D> collider;
    glm::vec3 point{0.0f};  // world

    bool Is2DHit() const { return type == HitType::Hit2D && static_cast<bool>(target); }
};

}  // namespace engine
