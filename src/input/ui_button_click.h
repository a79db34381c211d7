// UIButtonClick: turns the press, release and pan gestures on the button's own object into a
// click. The click rule: a press and a release on the button with no pan in between; the click
// happens on the release. A release outside the button, or a drag, makes no click.
//
// Needs a PressGesture, a ReleaseGesture and a PanGesture on the same object, and a 2D collider
// (the touch area). Build the object inside a World batch, or add the gestures before the button,
// so they exist when the button is created.
//
// Every button joins keyboard and gamepad focus while it is enabled, except those whose keys
// belong to play (the drum pads, the props of a stage, the pause button: see Focusable()).
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/input/focusable.h"
#include "src/input/ui_base_button.h"

class UIButtonClick : public UIBaseButton, public engine::Focusable {
public:
    // Whether buttons of this action take part in menu focus.
    static bool FocusableAction(GUIModel::GuiActions action);

    engine::GameObject* FocusObject() override { return gameObject(); }
    bool CanFocus() override;
    bool Leads() override;

    engine::PressGesture* pressGesture = nullptr;
    engine::ReleaseGesture* releaseGesture = nullptr;
    engine::PanGesture* panGesture = nullptr;

    // A pan was seen since the last press on the button.
    bool wasPanned = false;

    // The touch area, looked up on first use. Subclasses switch it off to make the button untouchable.
    engine::Collider2D* Collider();

    void TouchDown(const engine::HitData& hit) override;
    void TouchMove(const engine::HitData& hit) override;
    void TouchUp(const engine::HitData& hit) override;
    // The release of a touch that began on the button ended outside it.
    virtual void OutOfButtonTouchUp();

    void PressedListener(engine::PressGesture* gesture);
    void ReleaseListener(engine::ReleaseGesture* gesture);
    void PanListener(engine::PanGesture* gesture);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindGestures();

    engine::Ref<engine::Collider2D> _collider;
    engine::Subscription pressedToken;
    engine::Subscription releasedToken;
    engine::Subscription pannedToken;
};
