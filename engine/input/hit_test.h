// HitTest: which collider a screen point touches. Of all enabled colliders on active objects that
// contain the point, the topmost wins: the one whose object's renderer (its own, else the first in
// its children) is drawn last; an object without any renderer counts as drawn with sorting order 0
// at its own depth and place in the hierarchy.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/hit_data.h"

namespace engine {

class HitTest {
public:
    // `screen` in pixels from the top left, mapped through the main camera.
    static HitData AtScreen(const glm::vec2& screen);
    static HitData AtWorld(const glm::vec3& world);
};

}  // namespace engine
