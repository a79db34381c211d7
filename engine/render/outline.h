// Outline: put beside a Text to draw a border of `effectColor` around every glyph. The border is
// `effectDistance` world units thick (the larger of its two parts); its alpha is multiplied by the
// text's, so fading a text fades its outline too.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

class Outline : public Component {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{0.05f, 0.05f};

    float thickness() const { return std::max(std::abs(effectDistance.x), std::abs(effectDistance.y)); }
};

}  // namespace engine
