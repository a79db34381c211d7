#include "src/input/pad_keys.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/collider_2d.h"
#include "engine/render/camera.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/ui_drum_button.h"

using engine::InputEvent;

int PadKeys::PadOfKey(engine::Key key) const {
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (keys[pad] == key) return pad;
    }
    return -1;
}

DrumsGUIManager* PadKeys::Drums() {
    if (auto* own = GetComponent<DrumsGUIManager>()) return own;
    return engine::FindObjectOfType<DrumsGUIManager>();
}

glm::vec2 PadKeys::PadScreenPoint(int pad) {
    DrumsGUIManager* drums = Drums();
    UIDrumButton* button = drums && pad >= 0 && pad < PAD_COUNT ? drums->DrumsList()[pad] : nullptr;
    if (!button) return glm::vec2(-1.0f);  // off screen: the key finger touches nothing
    glm::vec3 centre = button->transform()->position();
    if (auto* area = button->GetComponent<engine::Collider2D>()) centre = area->bounds().center;
    return engine::Camera::MainView().WorldToScreen(centre);
}

// Input keeps its observers in a plain list with no way to take one out, so one observer is
// installed for the whole run and hands each key to the enabled PadKeys components.
void PadKeys::Observe(const InputEvent& event) {
    std::erase_if(live, [](const engine::Ref<PadKeys>& keys) { return !keys; });
    const std::vector<engine::Ref<PadKeys>> receivers = live;  // a pad's reaction may switch one off
    for (const auto& keys : receivers) {
        if (keys && keys->isActiveAndEnabled()) keys->OnKey(event);
    }
}

void PadKeys::InstallObserver() {
    using Fn = void (*)(const InputEvent&);
    for (const auto& observer : engine::Input::keyObservers) {
        const Fn* target = observer.target<Fn>();
        if (target && *target == &PadKeys::Observe) return;
    }
    engine::Input::keyObservers.emplace_back(static_cast<Fn>(&PadKeys::Observe));
}

void PadKeys::OnEnable() {
    InstallObserver();
    held.fill(false);
    live.emplace_back(this);
}

void PadKeys::OnDisable() {
    std::erase_if(live, [this](const engine::Ref<PadKeys>& keys) { return !keys || keys.Get() == this; });
    // Fingers still down go up where they went down, so no pad stays pressed.
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (!held[pad] || !engine::Input::pointerHandler) continue;
        InputEvent up;
        up.type = InputEvent::Type::PointerUp;
        up.pointerId = PointerIdOf(pad);
        up.x = pressedAt[pad].x;
        up.y = pressedAt[pad].y;
        held[pad] = false;
        engine::Input::pointerHandler(up);
    }
}

void PadKeys::OnKey(const InputEvent& event) {
    const int pad = PadOfKey(event.key);
    if (pad < 0 || !engine::Input::pointerHandler) return;
    InputEvent finger;
    finger.pointerId = PointerIdOf(pad);
    finger.arrivalFrame = event.arrivalFrame;
    if (event.type == InputEvent::Type::KeyDown) {
        pressedAt[pad] = PadScreenPoint(pad);
        held[pad] = true;
        finger.type = InputEvent::Type::PointerDown;
    } else {
        if (!held[pad]) return;
        held[pad] = false;
        finger.type = InputEvent::Type::PointerUp;
    }
    finger.x = pressedAt[pad].x;
    finger.y = pressedAt[pad].y;
    engine::Input::pointerHandler(finger);
}
