/*
 * Binds the laser fields to scene objects by name on waking.
 */
#include "src/stages/main_menu_lasers_controller.h"

#include <string>

void MainMenuLasersController::Awake() {
    Item* fields[] = {&laser,  &laser1, &laser2, &laser3, &laser4, &laser5,
                      &laser6, &laser7, &laser8, &laser9, &laser10};
    // The bound is the last index of fields, so both change together.
    for (int i = 0; i <= 10; ++i) {
        const std::string name = i == 0 ? "LaserContainer" : "LaserContainer" + std::to_string(i);
        *fields[i] = FindItem(name);
    }
}
