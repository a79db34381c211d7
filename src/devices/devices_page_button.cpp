#include "src/devices/devices_page_button.h"

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "src/devices/devices_scene.h"
#include "src/screens/ui_builders.h"

DevicesPageButton* DevicesPageButton::Make(engine::GameObject* parent, glm::vec3 position) {
    constexpr glm::vec2 SIZE{2.5f, 0.7f};
    // Built in one batch, so the button's creation hook finds its gestures.
    engine::World::BeginBatch();
    engine::GameObject* object =
        UIBuilders::ButtonObject("DevicesButton", parent, position, "sprites/ui/button_pill_magenta", SIZE);
    UIBuilders::Label("Caption", object, {0.0f, 0.04f, 0.0f}, {"DEVICES", "settings.devices"}, SIZE.y * 0.42f);
    auto* button = object->AddComponent<DevicesPageButton>();
    engine::World::EndBatch();
    return button;
}

void DevicesPageButton::ButtonClick() {
    UIButtonClick::ButtonClick();
    engine::SceneManager::LoadScene(DevicesScene::NAME);
}
