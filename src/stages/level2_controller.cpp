// Level2Controller: the club's fan and loudspeakers.
#include "src/stages/level2_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/input/ui_base_button.h"

using Action = GUIModel::GuiActions;

// Guarded so that each lookup, and its error for a missing prop, happens once. FindSpeakers fills
// the two references that the base class's song handler plays and stops.
void Level2Controller::FindProps() {
    if (propsFound) return;
    propsFound = true;
    fanAnimation = FindAnimation("Fan");
    FindSpeakers();
}

void Level2Controller::Start() { FindProps(); }

// The animation itself holds the on/off state, so there is no separate flag to keep in step with
// it.
void Level2Controller::ToogleFan() {
    FindProps();
    if (!fanAnimation) return;
    if (fanAnimation->IsPlaying()) {
        fanAnimation->Stop();
    } else {
        fanAnimation->Play();
    }
}

void Level2Controller::UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (sender && sender->buttonClickAction == Action::Fan) ToogleFan();
}
