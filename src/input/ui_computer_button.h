// UIComputerButton: the computer pad. It plays its one animation on every sounding hit instead of
// a random hit animation.
#pragma once

#include "src/input/ui_drum_button.h"

class UIComputerButton : public UIDrumButton {
public:
    void ButtonPressBehavior() override;
};
