// MainMenuLasersController: the eleven lasers fanning out behind the main menu's title, each
// swinging on its own between random angles and upright.
#pragma once

#include "src/stages/base_animation_controller.h"

class MainMenuLasersController : public BaseAnimationController {
public:
    Item laser;
    Item laser1;
    Item laser2;
    Item laser3;
    Item laser4;
    Item laser5;
    Item laser6;
    Item laser7;
    Item laser8;
    Item laser9;
    Item laser10;

protected:
    void Awake() override;
};
