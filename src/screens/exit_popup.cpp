// ExitPopup: the two answers of the quit popup.
#include "src/screens/exit_popup.h"

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "src/input/ui_base_button.h"

using Action = GUIModel::GuiActions;

void ExitPopup::Awake() {
    yFinalPosition = DEFAULT_DEPTH;
    PopupBase::Awake();
}

void ExitPopup::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void ExitPopup::OnDisable() {
    PopupBase::OnDisable();
    clicks.Reset();
}

void ExitPopup::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::No_Quit: Hide(); break;
        case Action::Yes_Quit:
            engine::Log::Debug("Quit");
            // The frame loop ends after this frame; the engine then shuts every subsystem down.
            engine::FrameLoop::RequestQuit();
            break;
        default: break;
    }
}
