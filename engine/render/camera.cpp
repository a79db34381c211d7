#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"

namespace engine {

CameraView CameraView::Fit(glm::vec2 center, float size, int screenWidth, int screenHeight, const ViewShape& shape) {
    CameraView view;
    view.center = center;
    view.pixelWidth = std::max(screenWidth, 1);
    view.pixelHeight = std::max(screenHeight, 1);
    if (shape.minAspect > 0.0f && view.aspect() < shape.minAspect) {
        const int height =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(view.pixelWidth) / shape.minAspect)));
        view.origin.y = static_cast<float>((view.pixelHeight - height) / 2);
        view.pixelHeight = height;
    }
    view.orthographicSize = size;
    if (shape.designAspect > 0.0f && view.aspect() < shape.designAspect) {
        view.orthographicSize = size * shape.designAspect / view.aspect();
    }
    return view;
}

glm::vec2 CameraView::WorldToScreen(const glm::vec3& world) const {
    const float ppu = pixelsPerUnit();
    return {origin.x + (world.x - center.x) * ppu + static_cast<float>(pixelWidth) * 0.5f,
            origin.y + static_cast<float>(pixelHeight) * 0.5f - (world.y - center.y) * ppu};
}

glm::vec3 CameraView::ScreenToWorld(const glm::vec2& screen, float z) const {
    const float ppu = pixelsPerUnit();
    return {(screen.x - origin.x - static_cast<float>(pixelWidth) * 0.5f) / ppu + center.x,
            (origin.y + static_cast<float>(pixelHeight) * 0.5f - screen.y) / ppu + center.y, z};
}

Camera* Camera::main() { return enabledCameras.empty() ? nullptr : enabledCameras.front(); }

Camera* Camera::Create(const char* name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = {0.0f, 0.0f, DEFAULT_Z};
    return object->AddComponent<Camera>();
}

CameraView Camera::MainView() {
    if (Camera* camera = main()) return camera->View();
    return CameraView::Fit({0.0f, 0.0f}, DEFAULT_ORTHOGRAPHIC_SIZE, Screen::width(), Screen::height(), shape);
}

float Camera::aspect() const { return View().aspect(); }

CameraView Camera::View() const {
    const glm::vec3 position = transform()->position();
    // A zero or negative size would divide by zero; such a camera shows the default extent.
    const float size = orthographicSize > 0.0f ? orthographicSize : DEFAULT_ORTHOGRAPHIC_SIZE;
    return CameraView::Fit({position.x, position.y}, size, Screen::width(), Screen::height(), shape);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec2 p = View().WorldToScreen(world);
    return {p.x, p.y, world.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return View().ScreenToWorld({screen.x, screen.y}, screen.z);
}

void Camera::OnEnable() { enabledCameras.push_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras, this); }

}  // namespace engine
