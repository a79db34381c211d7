// ScreenRelativePosition: the placement rule and when it runs.
#include "src/screens/screen_relative_position.h"

#include "engine/core/game_object.h"
#include "engine/render/screen.h"

engine::Camera* ScreenRelativePosition::MainCamera() {
    if (!mainCamera || !mainCamera->isActiveAndEnabled()) mainCamera = engine::Camera::main();
    return mainCamera.Get();
}

engine::Transform* ScreenRelativePosition::CameraTransform() {
    engine::Camera* camera = MainCamera();
    return camera ? camera->transform() : nullptr;
}

bool ScreenRelativePosition::isDirty() const {
    return horizontalEdge != _horizontalEdge || verticalEdge != _verticalEdge ||
           horizontalMargin != _horizontalMargin || verticalMargin != _verticalMargin;
}

void ScreenRelativePosition::TransformPosition() {
    engine::Camera* camera = MainCamera();
    if (!camera) return;  // nothing to keep to
    _horizontalEdge = horizontalEdge;
    _verticalEdge = verticalEdge;
    _horizontalMargin = horizontalMargin;
    _verticalMargin = verticalMargin;
    // The size and aspect of what the camera shows, which a narrow window enlarges and bars limit.
    const engine::CameraView view = camera->View();
    cameraSize = view.orthographicSize;
    cameraAspect = view.aspect();
    cameraPosition = camera->transform()->position();
    const float s = cameraSize;
    const float a = cameraAspect;

    const glm::vec3 current = transform()->position();
    newPosition = current;
    // The object's extent on each side of its own position. Measured from the position rather
    // than from the bounds' centre, so an object whose pivot is not in the middle of its picture
    // still lands with its picture inside the margins. Without a renderer the extent is nil and
    // the pivot itself keeps to the margins.
    glm::vec2 below(0.0f), above(0.0f);
    if (engine::Renderer* r = renderer.Get()) {
        const engine::Bounds bounds = r->bounds();
        leftX = bounds.min().x;
        rightX = bounds.max().x;
        centerX = bounds.center.x;
        bottomY = bounds.min().y;
        topY = bounds.max().y;
        centerY = bounds.center.y;
        below = {current.x - leftX, current.y - bottomY};
        above = {rightX - current.x, topY - current.y};
    }

    // Each placed coordinate is measured from the view's centre, so the camera's position is added
    // to it; a coordinate left as it was (NONE) is already in the world.
    switch (horizontalEdge) {
        case HorizontalEdge::CENTER: newPosition.y = cameraPosition.y + horizontalMargin; break;
        case HorizontalEdge::TOP: newPosition.y = cameraPosition.y + s - horizontalMargin - above.y; break;
        case HorizontalEdge::BOTTOM: newPosition.y = cameraPosition.y + horizontalMargin - s + below.y; break;
        case HorizontalEdge::NONE: break;
    }
    switch (verticalEdge) {
        case VerticalEdge::CENTER: newPosition.x = cameraPosition.x + verticalMargin; break;
        case VerticalEdge::RIGHT: newPosition.x = cameraPosition.x + a * s - verticalMargin - above.x; break;
        case VerticalEdge::LEFT: newPosition.x = cameraPosition.x + verticalMargin - a * s + below.x; break;
        case VerticalEdge::NONE: break;
    }
    if (newPosition != current) transform()->SetPosition(newPosition);
}

void ScreenRelativePosition::CheckIfTransform() {
    engine::Camera* camera = MainCamera();
    if (!camera) return;
    const bool cameraSame = camera->transform()->position() == cameraPosition &&
                            camera->View().orthographicSize == cameraSize && camera->aspect() == cameraAspect;
    if (!isDirty() && cameraSame) return;
    TransformPosition();
}

void ScreenRelativePosition::Start() {
    if (!renderer) renderer = GetComponent<engine::Renderer>();
    StartRoutine(RecheckAfterASecond());
    screenChanged = engine::Screen::changed.Subscribe([this] { TransformPosition(); });
}

engine::Routine ScreenRelativePosition::RecheckAfterASecond() {
    co_await engine::EndOfFrame{};
    co_await engine::Seconds{1.0};
    CheckIfTransform();
}

void ScreenRelativePosition::LateUpdate() {
    CheckIfTransform();
    if (!enabledWhilePlaying) SetEnabled(false);
}
