#include "src/input/ui_state_button.h"

void UIStateButton::Awake() {
    UIButtonClick::Awake();
    SetOff();  // a new state button shows "Off" whatever isActive says
}

void UIStateButton::OnEnable() {
    UIButtonClick::OnEnable();
    if (!pressGesture) return;
    // Dispatched virtually: the settings toggles replace what a press does.
    toggleToken =
        pressGesture->Pressed.Subscribe([this](engine::PressGesture* g) { pressGesture_Pressed(g, EventArgs{}); });
}

void UIStateButton::OnDisable() {
    UIButtonClick::OnDisable();
    toggleToken.Reset();
}

void UIStateButton::SetIsActive(bool value) {
    isActive = value;
    if (value) {
        SetOn();
    } else {
        SetOff();
    }
}

engine::GameObject* UIStateButton::ButtonOn() {
    if (!buttonOn) buttonOn = gameObject()->Find("On");
    return buttonOn.Get();
}

engine::GameObject* UIStateButton::ButtonOff() {
    if (!buttonOff) buttonOff = gameObject()->Find("Off");
    return buttonOff.Get();
}

void UIStateButton::pressGesture_Pressed(engine::PressGesture* sender, const EventArgs& args) {
    (void)sender;
    (void)args;
    if (activeClick) SetIsActive(!isActive);
}

void UIStateButton::SetOn() {
    if (engine::GameObject* off = ButtonOff()) off->SetActive(false);
    if (engine::GameObject* on = ButtonOn()) on->SetActive(true);
}

void UIStateButton::SetOff() {
    if (engine::GameObject* on = ButtonOn()) on->SetActive(false);
    if (engine::GameObject* off = ButtonOff()) off->SetActive(true);
}
