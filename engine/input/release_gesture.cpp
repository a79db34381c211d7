/*
 * Becomes Possible on a press and asks for recognition once no pointer is left, unless
 * waitingForFail() holds at that moment.
 */
#include "engine/input/release_gesture.h"

namespace engine {

void ReleaseGesture::PointerPressed(int id) {
    (void)id;
    if (state() == GestureState::Idle) SetState(GestureState::Possible);
}

void ReleaseGesture::PointerReleased(int id) {
    (void)id;
    if (!pointers().empty()) return;
    if (state() == GestureState::Possible && !waitingForFail()) TryRecognize();
    IdleWhenFree();
}

void ReleaseGesture::OnRecognized() { Released.Invoke(this); }

}  // namespace engine
