// PartyLightController: the three party lights hanging over the house party's dance floor
// ("LightContainer", "LightContainer1", "LightContainer2"), swinging while effects are on. The
// party's light switch also shows and hides them.
#pragma once

#include "src/stages/base_animation_controller.h"

class PartyLightController : public BaseAnimationController {
public:
    Item light;
    Item light1;
    Item light2;

    void EnableLights();
    void DisableLights();

protected:
    void Awake() override;

private:
    void ShowLights(bool shown);
};
