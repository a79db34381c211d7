#include "src/input/ui_computer_button.h"

#include "src/input/drums_gui_manager.h"

void UIComputerButton::ButtonPressBehavior() {
    if (animation) {
        if (animation->IsPlaying()) animation->Stop();
        animation->Play();
    }
    if (drumGui) drumGui->FrameAnimation(id);
    if (vibrateOn) Vibrate();
}
