// Level5Controller: the foam machine and the loudspeakers.
#include "src/stages/level5_controller.h"

#include "engine/core/log.h"
#include "src/input/ui_base_button.h"
#include "src/input/ui_button_click.h"

using Action = GUIModel::GuiActions;

// The animation and the object to show or hide both come from "Foam". They are kept apart, so foam
// without an animation can still be switched.
void Level5Controller::FindProps() {
    if (propsFound) return;
    propsFound = true;
    FindSpeakers();
    foamAnimation = FindAnimation("Foam");
    foam = gameObject()->Find("Foam");
    engine::GameObject* button = gameObject()->Find("UIFoamButton");
    foamButton = button ? button->GetComponent<UIButtonClick>() : nullptr;
    if (!foamButton) engine::Log::Error("island controller lacks the foam machine's button 'UIFoamButton'");
}

void Level5Controller::Start() {
    FindProps();
    if (foam) foam->SetActive(false);
}

// Whether the foam object is active serves as the machine's state; Start hides it, so the first
// tap after that pours.
void Level5Controller::ToggleFoam() {
    FindProps();
    if (!foam) return;
    if (!foam->activeSelf()) {
        // The animation sits on this same object, so the object is activated before the animation
        // is played.
        foam->SetActive(true);
        if (foamAnimation) foamAnimation->Play();
        return;
    }
    foam->SetActive(false);
    if (foamAnimation) foamAnimation->Stop();
    // Only stopping disables the button; starting leaves it usable, so foam can be stopped right
    // away. WaitForNextFoam is what enables it again.
    if (foamButton) foamButton->SetEnabled(false);
    StartRoutine(WaitForNextFoam());
}

engine::Routine Level5Controller::WaitForNextFoam() {
    co_await engine::Seconds{FOAM_REST_SECONDS};
    // Tested again because the button may have gone during the wait.
    if (foamButton) foamButton->SetEnabled(true);
}

void Level5Controller::UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (sender && sender->buttonClickAction == Action::ToggleFoam) ToggleFoam();
}
