/*
 * Sets the inherited movement times at construction and binds the lasers by name in Awake.
 */
#include "src/stages/techno_laser_controller.h"

#include <string>

TechnoLaserController::TechnoLaserController() {
    minTime = 1.0f;
    maxTime = 1.5f;
}

void TechnoLaserController::Awake() {
    // Order matters: fields[3] receives "LaserContainer3".
    Item* fields[LASER_COUNT] = {&laser, &laser1, &laser2, &laser3, &laser4, &laser5, &laser6, &laser7};
    for (int i = 0; i < LASER_COUNT; ++i) {
        *fields[i] = FindItem(i == 0 ? "LaserContainer" : "LaserContainer" + std::to_string(i));
    }
}
