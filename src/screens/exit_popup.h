// ExitPopup: the main menu's "quit the game?" popup, opened and closed by the back key (the main
// menu decides when). No closes it; Yes ends the program. It sits at the popups' depth, -50.
#pragma once

#include "engine/core/event.h"
#include "src/screens/popup_base.h"

class UIBaseButton;
struct EventArgs;

class ExitPopup : public PopupBase {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);

    engine::Subscription clicks;
};
