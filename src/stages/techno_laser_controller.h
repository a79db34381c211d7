// TechnoLaserController: the eight lasers over the techno hall ("LaserContainer",
// "LaserContainer1" to "LaserContainer7"), each swinging on its own, a little faster than the
// other shows (1 to 1.5 s a movement).
#pragma once

#include <array>

#include "src/stages/base_animation_controller.h"

class TechnoLaserController : public BaseAnimationController {
public:
    static constexpr int LASER_COUNT = 8;

    TechnoLaserController();

    Item laser;
    Item laser1;
    Item laser2;
    Item laser3;
    Item laser4;
    Item laser5;
    Item laser6;
    Item laser7;

protected:
    void Awake() override;
};
