// Level3Controller: the house party ("Level3Party"). Its prop is the switch of the party lights
// ("Lights", run by a PartyLightController): each tap steps the lights from swinging to blinking,
// to off, and back to swinging. Its two loudspeakers pump while the song plays.
#pragma once

#include "engine/core/ref.h"
#include "src/stages/levels_controller.h"

class PartyLightController;

class Level3Controller : public LevelsController {
public:
    enum class LightsState { On = 0, Off = 1, Blink = 2 };
    // How long the blinking lights stay shown, and then hidden.
    static constexpr float BLINK_SECONDS = 0.25f;

    LightsState lightsState = LightsState::On;
    engine::Ref<PartyLightController> lights;
    bool play = false;  // the lights blink

    void ToogleLights();
    // Runs for the life of the scene: one blink after another while `play` is set.
    engine::Routine BlinkLights();

    void UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs& e) override;

protected:
    void Start() override;

private:
    void FindProps();

    bool propsFound = false;
};
