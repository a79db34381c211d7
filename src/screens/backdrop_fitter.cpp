#include "src/screens/backdrop_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

glm::vec2 BackdropFitter::SizeFor(glm::vec2 artSize) {
    const engine::CameraView view = engine::Camera::MainView();
    const float height = std::max(artSize.y, 2.0f * view.orthographicSize);
    const float width = std::max(artSize.x * height / artSize.y, height * view.aspect());
    return {width, height};
}

void BackdropFitter::Fit() {
    auto* picture = GetComponent<engine::SpriteRenderer>();
    if (!picture || artSize.x <= 0.0f || artSize.y <= 0.0f) return;
    const glm::vec2 wanted = SizeFor(artSize);
    if (picture->size != wanted) picture->size = wanted;
}
