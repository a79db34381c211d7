/*
 * Looks up its lights by name; both switch methods go through ShowLights, which walks the
 * inherited transformList, not the named fields.
 */
#include "src/stages/party_light_controller.h"

void PartyLightController::Awake() {
    light = FindItem("LightContainer");
    light1 = FindItem("LightContainer1");
    light2 = FindItem("LightContainer2");
}

void PartyLightController::EnableLights() { ShowLights(true); }

void PartyLightController::DisableLights() { ShowLights(false); }

void PartyLightController::ShowLights(bool shown) {
    for (const Item& item : transformList) {
        // Empty entries are skipped.
        if (item) item->SetActive(shown);
    }
}
