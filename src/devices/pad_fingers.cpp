#include "src/devices/pad_fingers.h"

#include "engine/core/world.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/ui_drum_button.h"

using engine::InputEvent;

bool PadFingers::PadPoint(int pad, glm::vec2& point) {
    auto* drums = engine::FindObjectOfType<DrumsGUIManager>();
    if (!drums || pad < 0 || pad >= static_cast<int>(drums->DrumsList().size())) return false;
    UIDrumButton* button = drums->DrumsList()[static_cast<size_t>(pad)];
    if (!button) return false;
    glm::vec3 centre = button->transform()->position();
    if (auto* area = button->GetComponent<engine::Collider2D>()) centre = area->bounds().center;
    point = engine::Camera::MainView().WorldToScreen(centre);
    return true;
}

bool PadFingers::Press(const PadHit& hit) {
    if (hit.pad < 0 || hit.pad >= PAD_COUNT || !engine::Input::pointerHandler) return false;
    glm::vec2 point;
    if (!PadPoint(hit.pad, point)) return false;
    // A second strike before the first finger lifted: the pad is tapped again, as by a new touch.
    if (down[static_cast<size_t>(hit.pad)]) Up(hit.pad);
    InputEvent finger;
    finger.type = InputEvent::Type::PointerDown;
    finger.pointerId = PointerIdOf(hit.pad);
    finger.x = point.x;
    finger.y = point.y;
    if (engine::Input::clockFrame) finger.arrivalFrame = engine::Input::clockFrame();
    down[static_cast<size_t>(hit.pad)] = true;
    at[static_cast<size_t>(hit.pad)] = point;
    ++presses;
    UIDrumButton::hitTime = hit.time;
    engine::Input::pointerHandler(finger);
    UIDrumButton::hitTime.reset();
    return true;
}

void PadFingers::Up(int pad) {
    down[static_cast<size_t>(pad)] = false;
    if (!engine::Input::pointerHandler) return;
    InputEvent finger;
    finger.type = InputEvent::Type::PointerUp;
    finger.pointerId = PointerIdOf(pad);
    finger.x = at[static_cast<size_t>(pad)].x;
    finger.y = at[static_cast<size_t>(pad)].y;
    engine::Input::pointerHandler(finger);
}

void PadFingers::Lift() {
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (down[static_cast<size_t>(pad)]) Up(pad);
    }
}
