// Gesture: the base of the touch gestures (press, release, pan) on an object with a collider.
// A pointer that goes down on a collider is offered to the enabled gestures of the object it hit
// and of that object's parents (target first); a gesture that takes it follows that pointer until
// it goes up, wherever it moves.
//
// Options every gesture has:
//   - SetEnabled(false) switches it off: it drops its pointers and reports nothing until switched on.
//   - ignoreChildren: take only pointers that hit this very object, not one of its children.
//   - RequireGestureToFail(other): succeed only once `other` has failed (or is off); while `other`
//     is still undecided this gesture waits, and if `other` succeeds this one fails.
//   - AddFriendlyGesture(other): continuous gestures (pans) sharing a pointer exclude each other,
//     the first to begin making the others fail; friends are recognised together.
// GetTargetHitResult() says whether the gesture's pointer is over this object's collider now
// (a collider of a child counts), the topmost object under it winning.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/hit_data.h"

namespace engine {

enum class GestureState { Idle, Possible, Began, Changed, Ended, Recognized, Failed, Cancelled };

class Gesture : public Component {
public:
    bool ignoreChildren = false;

    GestureState state() const { return state_; }
    // True while the gesture has decided to succeed but waits for its required gesture to fail.
    bool waitingForFail() const { return pending_ != GestureState::Idle; }

    void RequireGestureToFail(Gesture* other) { requireToFail_ = other; }
    Gesture* requireGestureToFail() const { return requireToFail_.Get(); }
    void AddFriendlyGesture(Gesture* other);
    void RemoveFriendlyGesture(Gesture* other);
    bool IsFriendly(const Gesture* other) const;

    HitData GetTargetHitResult() const;
    // Pixels from the top left: the centre of the gesture's pointers, or where the last one went up.
    glm::vec2 ScreenPosition() const { return screenPosition_; }
    glm::vec2 PreviousScreenPosition() const { return previousScreenPosition_; }
    glm::vec3 WorldPosition() const;
    const std::vector<int>& pointers() const { return pointers_; }

    virtual bool IsContinuous() const { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Pointer hooks, called after the gesture's pointer list and positions have been updated.
    virtual void PointerPressed(int id) { (void)id; }
    virtual void PointerMoved(int id) { (void)id; }
    virtual void PointerReleased(int id) { (void)id; }

    // Success hooks: a discrete gesture raises its event in OnRecognized, a continuous one its start.
    virtual void OnRecognized() {}
    virtual void OnBegan() {}
    virtual void OnCancelled() {}

    // Asks to succeed; the gesture it requires to fail decides whether now, later or never.
    void TryRecognize() { TrySucceed(GestureState::Recognized); }
    void TryBegin() { TrySucceed(GestureState::Began); }
    void Fail();
    void SetState(GestureState next);
    // Back to Idle once no pointer is left and nothing is pending.
    void IdleWhenFree();

private:
    friend class GestureSystem;

    void TrySucceed(GestureState target);
    void Succeed(GestureState target);
    // The required gesture has failed: a pending success happens now.
    void RequirementFailed();
    void AddPointer(int id);
    void MovePointer(int id);
    void RemovePointer(int id);
    void DropAllPointers();
    glm::vec2 Centroid() const;

    std::vector<int> pointers_;
    glm::vec2 screenPosition_{0.0f};
    glm::vec2 previousScreenPosition_{0.0f};
    GestureState state_ = GestureState::Idle;
    GestureState pending_ = GestureState::Idle;
    Ref<Gesture> requireToFail_;
    std::vector<Ref<Gesture>> friends_;
};

}  // namespace engine
