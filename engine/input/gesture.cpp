/*
 * Runs the state machine shared by the gestures. GestureSystem adds, moves and removes pointers;
 * each change updates the list and the centre first and then calls a hook, where a subclass asks
 * to succeed or fails. A success goes through TrySucceed, which may park it in pending_ until the
 * required gesture fails. SetState reports changes back to GestureSystem, which may in turn fail
 * or release other gestures before the call returns.
 */
#include "engine/input/gesture.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/gesture_system.h"
#include "engine/input/hit_test.h"
#include "engine/render/camera.h"

namespace engine {

static bool Succeeded(GestureState s) {
    return s == GestureState::Began || s == GestureState::Changed || s == GestureState::Recognized ||
           s == GestureState::Ended;
}

void Gesture::AddFriendlyGesture(Gesture* other) {
    // Friendship is stored on both sides, so IsFriendly answers the same whichever gesture asks.
    if (!other || other == this || IsFriendly(other)) return;
    friends_.emplace_back(other);
    other->friends_.emplace_back(this);
}

void Gesture::RemoveFriendlyGesture(Gesture* other) {
    if (!other) return;
    std::erase_if(friends_, [other](const Ref<Gesture>& f) { return f.Get() == other || !f; });
    std::erase_if(other->friends_, [this](const Ref<Gesture>& f) { return f.Get() == this || !f; });
}

bool Gesture::IsFriendly(const Gesture* other) const {
    return std::any_of(friends_.begin(), friends_.end(), [other](const Ref<Gesture>& f) { return f.Get() == other; });
}

HitData Gesture::GetTargetHitResult() const {
    HitData hit = HitTest::AtScreen(screenPosition_);
    for (const GameObject* o = hit.target.Get(); o; o = o->parent()) {
        if (o == gameObject()) return hit;
    }
    // Something else is on top: only the point is passed on, which stays zero if no collider was
    // hit.
    HitData none;
    none.point = hit.point;
    return none;
}

glm::vec3 Gesture::WorldPosition() const { return Camera::MainView().ScreenToWorld(screenPosition_); }

void Gesture::OnEnable() { GestureSystem::Register(this); }

void Gesture::OnDisable() {
    DropAllPointers();
    pending_ = GestureState::Idle;
    // Possible counts as busy too, so OnCancelled also runs for a gesture that never began.
    const bool busy = state_ != GestureState::Idle && state_ != GestureState::Failed;
    if (busy) {
        SetState(GestureState::Cancelled);
        OnCancelled();
    }
    // Set directly: gestures waiting on this one were already released by the Cancelled report.
    state_ = GestureState::Idle;
    GestureSystem::Unregister(this);
}

void Gesture::SetState(GestureState next) {
    if (next == state_) return;
    const GestureState from = state_;
    // Stored before the report, because the code it sets off reads state().
    state_ = next;
    GestureSystem::StateChanged(this, from, next);
}

void Gesture::Fail() {
    pending_ = GestureState::Idle;
    if (state_ == GestureState::Failed) return;
    SetState(GestureState::Failed);
    IdleWhenFree();
}

void Gesture::IdleWhenFree() {
    // A failed gesture stays Failed while a pointer is still down, so it cannot start again within
    // the same touch.
    if (pointers_.empty() && pending_ == GestureState::Idle) SetState(GestureState::Idle);
}

void Gesture::TrySucceed(GestureState target) {
    if (state_ == GestureState::Failed || !isActiveAndEnabled()) return;
    if (IsContinuous() && GestureSystem::BlockedByActive(this)) {
        Fail();
        return;
    }
    Gesture* required = requireToFail_.Get();
    if (required && required->isActiveAndEnabled() && required != this) {
        const GestureState s = required->state();
        if (s == GestureState::Possible) {
            pending_ = target;  // decided, but the required gesture may still succeed
            return;
        }
        if (Succeeded(s)) {
            Fail();
            return;
        }
    }
    Succeed(target);
}

void Gesture::Succeed(GestureState target) {
    pending_ = GestureState::Idle;
    SetState(target);
    if (target == GestureState::Recognized) {
        OnRecognized();
    } else {
        OnBegan();
    }
}

void Gesture::RequirementFailed() {
    if (pending_ == GestureState::Idle || !isActiveAndEnabled()) return;
    // Copied, as Succeed clears pending_.
    const GestureState target = pending_;
    Succeed(target);
    // The pointer may have gone up during the wait, when the pending success kept IdleWhenFree
    // from acting; this makes up for it.
    if (target == GestureState::Recognized) IdleWhenFree();
}

glm::vec2 Gesture::Centroid() const {
    // Without pointers the last position stands, which also avoids dividing by zero. Pointers at
    // (0, 0) and (10, 20) give (5, 10).
    if (pointers_.empty()) return screenPosition_;
    glm::vec2 sum{0.0f};
    for (int id : pointers_) sum += GestureSystem::PointerPosition(id);
    return sum / static_cast<float>(pointers_.size());
}

void Gesture::AddPointer(int id) {
    pointers_.push_back(id);
    // A new pointer moves the centre; that is not a movement of the gesture.
    screenPosition_ = previousScreenPosition_ = Centroid();
    PointerPressed(id);
}

void Gesture::MovePointer(int id) {
    previousScreenPosition_ = screenPosition_;
    screenPosition_ = Centroid();
    PointerMoved(id);
}

void Gesture::RemovePointer(int id) {
    std::erase(pointers_, id);
    if (!pointers_.empty()) screenPosition_ = previousScreenPosition_ = Centroid();
    PointerReleased(id);
}

void Gesture::DropAllPointers() { pointers_.clear(); }

}  // namespace engine
