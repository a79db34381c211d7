// UIBaseButton: the root of every touchable control. A button knows only its action code; a click
// is announced on the one class-wide ButtonClicked event with the button as sender, and the screen
// controllers of the running scene decide what it means.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/input/hit_data.h"
#include "src/input/gui_model.h"

// The (empty) arguments every ButtonClicked handler receives beside the sender.
struct EventArgs {};

class UIBaseButton : public engine::Component {
public:
    using ButtonEvent = engine::Event<UIBaseButton*, const EventArgs&>;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        ButtonEvent ButtonClicked;
    };
    // One event for the whole class, not one per button: handlers select on the sender's action.
    static inline ButtonEvent& ButtonClicked = engine::Context<State>().ButtonClicked;

    GUIModel::GuiActions buttonClickAction = GUIModel::GuiActions::None;

    // Touch hooks; `hit` is the touch's hit on the button's touch area. Empty here.
    virtual void TouchDown(const engine::HitData& hit) { (void)hit; }
    virtual void TouchMove(const engine::HitData& hit) { (void)hit; }
    virtual void TouchUp(const engine::HitData& hit) { (void)hit; }

    // Announces the click to every subscriber; silent when nobody listens.
    virtual void ButtonClick();
};
