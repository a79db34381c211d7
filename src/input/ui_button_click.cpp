#include "src/input/ui_button_click.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

using engine::HitData;

engine::Collider2D* UIButtonClick::Collider() {
    if (!_collider) _collider = GetComponent<engine::Collider2D>();
    return _collider.Get();
}

void UIButtonClick::FindGestures() {
    pressGesture = GetComponent<engine::PressGesture>();
    releaseGesture = GetComponent<engine::ReleaseGesture>();
    panGesture = GetComponent<engine::PanGesture>();
    // Touches on child objects belong to the children (a prop on a button, a label with its own area).
    if (pressGesture) pressGesture->ignoreChildren = true;
    if (releaseGesture) releaseGesture->ignoreChildren = true;
}

void UIButtonClick::Awake() {
    FindGestures();
    if (!pressGesture || !releaseGesture || !panGesture) {
        engine::Log::Warning(engine::Log::Cat("button '", gameObject()->name,
                                              "' lacks a press, release or pan gesture; it will not click"));
    }
}

void UIButtonClick::OnEnable() {
    if (!pressGesture || !releaseGesture || !panGesture) FindGestures();
    // A button disabled in the middle of a drag would otherwise keep its pan switched off for good.
    if (panGesture) panGesture->SetEnabled(true);
    if (pressGesture)
        pressedToken = pressGesture->Pressed.Subscribe([this](engine::PressGesture* g) { PressedListener(g); });
    if (releaseGesture) {
        releasedToken = releaseGesture->Released.Subscribe([this](engine::ReleaseGesture* g) { ReleaseListener(g); });
    }
    if (panGesture) pannedToken = panGesture->Panned.Subscribe([this](engine::PanGesture* g) { PanListener(g); });
    JoinFocus();
}

bool UIButtonClick::FocusableAction(GUIModel::GuiActions action) {
    using A = GUIModel::GuiActions;
    switch (action) {
        // Played with the pad keys, or part of the show on stage; Escape pauses.
        case A::Drum:
        case A::SwitchLight:
        case A::Cat:
        case A::Fan:
        case A::ToggleFoam:
        case A::Voodoo1:
        case A::Voodoo2:
        case A::Pause: return false;
        default: return true;
    }
}

bool UIButtonClick::Leads() {
    using A = GUIModel::GuiActions;
    switch (buttonClickAction) {
        case A::MenuBack:
        case A::ShowSettings:
        case A::HideSettings:
        case A::BackFromAudio:
        case A::ChoosePopupBack:
        case A::DemoBack:
        case A::MainMenu:
        case A::RateClose:
        case A::CloseRescue: return false;
        default: return true;
    }
}

bool UIButtonClick::CanFocus() {
    return FocusableAction(buttonClickAction) && pressGesture && releaseGesture && Focusable::CanFocus();
}

void UIButtonClick::OnDisable() {
    LeaveFocus();
    pressedToken.Reset();
    releasedToken.Reset();
    pannedToken.Reset();
}

void UIButtonClick::PressedListener(engine::PressGesture* gesture) {
    const HitData hit = gesture->GetTargetHitResult();
    if (hit.Is2DHit()) TouchDown(hit);
}

void UIButtonClick::ReleaseListener(engine::ReleaseGesture* gesture) {
    const HitData hit = gesture->GetTargetHitResult();
    if (hit.Is2DHit()) {
        TouchUp(hit);
    } else {
        OutOfButtonTouchUp();
    }
}

void UIButtonClick::PanListener(engine::PanGesture* gesture) {
    const HitData hit = gesture->GetTargetHitResult();
    if (hit.Is2DHit()) TouchMove(hit);
}

void UIButtonClick::TouchDown(const HitData& hit) {
    (void)hit;
    wasPanned = false;
}

void UIButtonClick::TouchMove(const HitData& hit) {
    (void)hit;
    wasPanned = true;
    // One drag is enough to spoil the click; no further pan events for the rest of this touch.
    if (panGesture) panGesture->SetEnabled(false);
}

void UIButtonClick::TouchUp(const HitData& hit) {
    (void)hit;
    if (panGesture) panGesture->SetEnabled(true);
    if (!wasPanned) ButtonClick();
}

void UIButtonClick::OutOfButtonTouchUp() {
    if (panGesture) panGesture->SetEnabled(true);
}
