// BackdropSize: how large a scene's backdrop picture is drawn so that it covers the whole view. A
// wider view stretches the picture sideways (its edges are plain walls and floor); a narrower one,
// which the camera shows taller, scales it up evenly and lets its sides fall outside the view.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/render/camera.h"

inline glm::vec2 BackdropSize(float artWidth, float artHeight) {
    const engine::CameraView view = engine::Camera::MainView();
    const float height = std::max(artHeight, 2.0f * view.orthographicSize);
    const float width = std::max(artWidth * height / artHeight, height * view.aspect());
    return {width, height};
}
