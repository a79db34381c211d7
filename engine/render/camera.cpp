#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"

namespace engine {

glm::vec2 CameraView::WorldToScreen(const glm::vec3& world) const {
    const float ppu = pixelsPerUnit();
    return {(world.x - center.x) * ppu + static_cast<float>(pixelWidth) * 0.5f,
            static_cast<float>(pixelHeight) * 0.5f - (world.y - center.y) * ppu};
}

glm::vec3 CameraView::ScreenToWorld(const glm::vec2& screen, float z) const {
    const float ppu = pixelsPerUnit();
    return {(screen.x - static_cast<float>(pixelWidth) * 0.5f) / ppu + center.x,
            (static_cast<float>(pixelHeight) * 0.5f - screen.y) / ppu + center.y, z};
}

Camera* Camera::main() { return enabledCameras.empty() ? nullptr : enabledCameras.front(); }

Camera* Camera::Create(const char* name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = {0.0f, 0.0f, DEFAULT_Z};
    return object->AddComponent<Camera>();
}

CameraView Camera::MainView() {
    if (Camera* camera = main()) return camera->View();
    CameraView view;
    view.pixelWidth = Screen::width();
    view.pixelHeight = Screen::height();
    return view;
}

float Camera::aspect() const { return Screen::aspect(); }

CameraView Camera::View() const {
    CameraView view;
    const glm::vec3 position = transform()->position();
    view.center = {position.x, position.y};
    // A zero or negative size would divide by zero; such a camera shows the default extent.
    view.orthographicSize = orthographicSize > 0.0f ? orthographicSize : DEFAULT_ORTHOGRAPHIC_SIZE;
    view.pixelWidth = Screen::width();
    view.pixelHeight = Screen::height();
    return view;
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
