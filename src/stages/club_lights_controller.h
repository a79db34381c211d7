// ClubLightsController: the four light beams hanging from the club's ceiling ("LightContainer",
// "LightContainer1" to "LightContainer3"), swinging up to 20° either way so they sweep the dance
// floor without leaving the room.
#pragma once

#include "src/stages/base_animation_controller.h"

class ClubLightsController : public BaseAnimationController {
public:
    ClubLightsController();

    Item light;
    Item light1;
    Item light2;
    Item light3;

protected:
    void Awake() override;
};
