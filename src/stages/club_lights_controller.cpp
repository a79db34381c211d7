#include "src/stages/club_lights_controller.h"

ClubLightsController::ClubLightsController() {
    minRotatnion = -20;
    maxRotation = 20;
}

void ClubLightsController::Awake() {
    light = FindItem("LightContainer");
    light1 = FindItem("LightContainer1");
    light2 = FindItem("LightContainer2");
    light3 = FindItem("LightContainer3");
}
