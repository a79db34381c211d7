/*
 * Narrows the inherited swing limits at construction, then looks up its light fields by name in
 * Awake.
 */
#include "src/stages/main_menu_lights_controller.h"

MainMenuLightsController::MainMenuLightsController() {
    minRotatnion = -15;
    maxRotation = 15;
}

void MainMenuLightsController::Awake() {
    light = FindItem("LightContainer");
    light1 = FindItem("LightContainer1");
    light2 = FindItem("LightContainer2");
    light3 = FindItem("LightContainer3");
    light4 = FindItem("LightContainer4");
}
