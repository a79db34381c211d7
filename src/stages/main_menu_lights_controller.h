// MainMenuLightsController: the five light cones over the main menu's stage. They swing less
// than the other shows (up to 15° either way) so the beams stay on the stage.
#pragma once

#include "src/stages/base_animation_controller.h"

class MainMenuLightsController : public BaseAnimationController {
public:
    MainMenuLightsController();

    Item light;
    Item light1;
    Item light2;
    Item light3;
    Item light4;

protected:
    void Awake() override;
};
