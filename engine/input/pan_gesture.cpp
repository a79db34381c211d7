/*
 * Turns pointer movement into pan events. A press makes the gesture Possible, enough travel asks
 * to begin, and later moves are reported until the last pointer leaves. start_ anchors the
 * threshold, while reported_ marks how far movement has been passed on, so each report covers just
 * the stretch since the previous one.
 */
#include "engine/input/pan_gesture.h"

#include "engine/core/game_object.h"
#include "engine/input/gesture_system.h"
#include "engine/render/camera.h"

namespace engine {

void PanGesture::PointerPressed(int id) {
    (void)id;
    // Each pointer that joins or leaves restarts the measure, so the centre's jump is no movement.
    start_ = reported_ = ScreenPosition();
    if (state() == GestureState::Idle) SetState(GestureState::Possible);
}

void PanGesture::PointerMoved(int id) {
    (void)id;
    const GestureState s = state();
    if (s == GestureState::Possible && !waitingForFail()) {
        // From (100, 100) to (106, 108) is a length of 10, which just reaches the threshold.
        if (glm::length(ScreenPosition() - start_) >= GestureSystem::PAN_THRESHOLD_PIXELS) TryBegin();
        return;
    }
    if (s != GestureState::Began && s != GestureState::Changed) return;
    if (ScreenPosition() == reported_) return;
    SetState(GestureState::Changed);
    Report();
}

void PanGesture::PointerReleased(int id) {
    (void)id;
    if (!pointers().empty()) {
        start_ = reported_ = ScreenPosition();
        return;
    }
    const GestureState s = state();
    if (s == GestureState::Began || s == GestureState::Changed) {
        SetState(GestureState::Ended);
        // Zeroed before the event, so its handlers do not count the last movement twice.
        localDelta_ = worldDelta_ = glm::vec3(0.0f);
        screenDelta_ = glm::vec2(0.0f);
        PanCompleted.Invoke(this);
        // If a handler switched the pan off, OnDisable has already returned it to Idle.
        if (isActiveAndEnabled()) SetState(GestureState::Idle);
        return;
    }
    if (s == GestureState::Possible) {
        // Lifted before the pan began: this also drops a success still waiting, and with no
        // pointer left Fail goes on to Idle.
        Fail();
        return;
    }
    IdleWhenFree();
}

void PanGesture::OnBegan() {
    // The first report starts at the press, so travel spent reaching the threshold or waiting is
    // not lost.
    reported_ = start_;
    PanStarted.Invoke(this);
    // A handler may have switched the pan off already.
    if (state() == GestureState::Began && isActiveAndEnabled()) Report();
}

void PanGesture::OnCancelled() {
    localDelta_ = worldDelta_ = glm::vec3(0.0f);
    screenDelta_ = glm::vec2(0.0f);
}

void PanGesture::Report() {
    const CameraView view = Camera::MainView();
    const glm::vec2 now = ScreenPosition();
    screenDelta_ = now - reported_;
    worldDelta_ = view.ScreenToWorld(now) - view.ScreenToWorld(reported_);
    reported_ = now;
    const Transform* parent = transform()->parent();
    // The w of 0 transforms a direction: the parent's rotation and scale apply, its position does
    // not.
    localDelta_ = parent ? glm::vec3(parent->worldToLocalMatrix() * glm::vec4(worldDelta_, 0.0f)) : worldDelta_;
    Panned.Invoke(this);
}

}  // namespace engine
