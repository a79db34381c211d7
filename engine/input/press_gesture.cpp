/*
 * Asks for recognition on the first press, and only from Idle; the release handler leads the
 * gesture back to Idle.
 */
#include "engine/input/press_gesture.h"

namespace engine {

void PressGesture::PointerPressed(int id) {
    (void)id;
    if (pointers().size() != 1 || state() != GestureState::Idle) return;
    SetState(GestureState::Possible);
    TryRecognize();
}

void PressGesture::PointerReleased(int id) {
    (void)id;
    IdleWhenFree();
}

void PressGesture::OnRecognized() { Pressed.Invoke(this); }

}  // namespace engine
