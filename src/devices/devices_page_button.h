// DevicesPageButton: the settings panel's way to the input devices page.
#pragma once

#include <glm/glm.hpp>

#include "src/input/ui_button_click.h"

namespace engine {
class GameObject;
}

class DevicesPageButton : public UIButtonClick {
public:
    // A "DEVICES" pill at `position` under `parent`.
    static DevicesPageButton* Make(engine::GameObject* parent, glm::vec3 position);
    void ButtonClick() override;
};
