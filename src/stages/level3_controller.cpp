// Level3Controller: the party lights' switch and the loudspeakers.
#include "src/stages/level3_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/input/ui_base_button.h"
#include "src/stages/party_light_controller.h"

using Action = GUIModel::GuiActions;

void Level3Controller::FindProps() {
    if (propsFound) return;
    propsFound = true;
    FindSpeakers();
    engine::GameObject* object = gameObject()->Find("Lights");
    lights = object ? object->GetComponent<PartyLightController>() : nullptr;
    if (!lights) engine::Log::Error("party controller lacks the party lights 'Lights'");
}

void Level3Controller::Start() {
    FindProps();
    StartRoutine(BlinkLights());
}

void Level3Controller::ToogleLights() {
    FindProps();
    switch (lightsState) {
        case LightsState::On:
            lightsState = LightsState::Blink;
            play = true;
            break;
        case LightsState::Blink:
            lightsState = LightsState::Off;
            play = false;
            if (lights) {
                lights->Stop();
                lights->DisableLights();
            }
            break;
        case LightsState::Off:
            lightsState = LightsState::On;
            if (lights) {
                lights->EnableLights();
                lights->Play();
            }
            break;
    }
}

engine::Routine Level3Controller::BlinkLights() {
    for (;;) {
        // A blink under way runs to its end; it shows the lights only while they still blink and
        // leaves them as the switch now wants them, so a quick Off and On never ends dark.
        if (play) {
            co_await engine::Seconds{BLINK_SECONDS};
            if (lights && lightsState == LightsState::Blink) lights->EnableLights();
            co_await engine::Seconds{BLINK_SECONDS};
            if (lights && lightsState != LightsState::On) lights->DisableLights();
        }
        co_await engine::EndOfFrame{};
    }
}

void Level3Controller::UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (sender && sender->buttonClickAction == Action::SwitchLight) ToogleLights();
}
