#include "engine/input/focusable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace engine {

// No finger is lifted here: the objects it would land on may be going too.
Focusable::~Focusable() {
    if (joined) std::erase(joinedControls, this);
}

void Focusable::JoinFocus() {
    if (joined) return;
    joined = true;
    joinedControls.push_back(this);
}

void Focusable::LeaveFocus() {
    if (fingerDown) Press(false);
    if (!joined) return;
    joined = false;
    std::erase(joinedControls, this);
}

Collider2D* Focusable::Area() {
    GameObject* object = FocusObject();
    return object ? object->GetComponent<Collider2D>() : nullptr;
}

bool Focusable::CanFocus() {
    GameObject* object = FocusObject();
    if (!object || !object->activeInHierarchy()) return false;
    Collider2D* area = Area();
    return area && area->isActiveAndEnabled();
}

Bounds Focusable::FocusBounds() {
    if (Collider2D* area = Area()) return area->bounds();
    GameObject* object = FocusObject();
    return Bounds{object ? object->transform.position() : glm::vec3(0.0f), glm::vec3(1.0f)};
}

void Focusable::Press(bool down) {
    if (!Input::pointerHandler || down == fingerDown) return;
    InputEvent finger;
    finger.pointerId = PRESS_POINTER_ID;
    finger.arrivalFrame = Input::ClockFrame();
    if (down) {
        const glm::vec2 at = Camera::MainView().WorldToScreen(FocusBounds().center);
        fingerX = at.x;
        fingerY = at.y;
    }
    finger.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    finger.x = fingerX;
    finger.y = fingerY;
    fingerDown = down;
    Input::pointerHandler(finger);
}

}  // namespace engine
