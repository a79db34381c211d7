#include "src/input/ui_kick_button.h"

#include "engine/core/game_object.h"

void UIKickButton::Awake() {
    UIDrumButton::Awake();
    engine::GameObject* pedal = gameObject()->Find("Pedal");
    pedalAnimation = pedal ? pedal->GetComponent<engine::Animation>() : nullptr;
}

void UIKickButton::ButtonPressBehavior() {
    UIDrumButton::ButtonPressBehavior();
    if (!pedalAnimation) return;
    if (pedalAnimation->IsPlaying()) pedalAnimation->Stop();
    pedalAnimation->Play();
}
