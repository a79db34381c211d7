// UIKickButton: the kick pad, whose pedal moves with every sounding hit.
#pragma once

#include "engine/ui/animation.h"
#include "src/input/ui_drum_button.h"

class UIKickButton : public UIDrumButton {
public:
    engine::Animation* pedalAnimation = nullptr;  // on the child "Pedal"

    void ButtonPressBehavior() override;

protected:
    void Awake() override;
};
