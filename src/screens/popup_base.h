// PopupBase: the base of every popup. A popup's root holds two direct children: "FullScreenPopup",
// the panel with the content, which grows from nothing to full size when the popup opens, and
// "Background", a full-screen dimmer that fades in to its laid-out colour behind it. Closing is
// the reverse. Everything runs on unscaled time (IndependentTime), so popups open and close while
// the game is paused. The root is centred on the camera at creation, at the subclass's depth, so
// the popups are layered by depth.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

class PopupBase : public engine::Component {
public:
    // Length of every show and hide animation, seconds.
    static constexpr float animationTime = 0.15f;
    static constexpr float DEFAULT_DEPTH = -50.0f;

    // The dimmer's colour as laid out, captured at creation; the background fades in to it.
    engine::Color baseBackgroundColor = engine::Color::CLEAR;
    // Depth the root is moved to at creation; subclasses set theirs before the base creation step.
    float yFinalPosition = DEFAULT_DEPTH;

    // Opens the panel and fades the dimmer in. Not virtual: a subclass with its own Show calls
    // this one where it wants the base behaviour.
    void Show();
    // Closes the panel and fades the dimmer out; IsActive stays true until the panel is closed.
    void Hide();

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }

    // The direct children "FullScreenPopup" and "Background", found on first use.
    engine::GameObject* FullScreenPopup();
    engine::SpriteRenderer* BackgroundSprite();

protected:
    // The creation step: centre on the camera at yFinalPosition, capture the dimmer's colour.
    void Awake() override;

    engine::Routine show();
    engine::Routine hide();
    // Scales the panel from `from` to `to` on unscaled time; a closing popup ends inactive.
    engine::Routine ScalePanel(glm::vec3 from, glm::vec3 to, bool closing);
    engine::Routine backgroundShow();
    engine::Routine backgroundHide();

    bool isActive = false;

private:
    // An opening and a closing must not run at once: the one that ended last would decide whether
    // the panel stays visible, whatever was asked for last.
    void StopAnimations();

    engine::Ref<engine::GameObject> fullScreenPopup;
    engine::Ref<engine::SpriteRenderer> backgroundSprite;
    engine::RoutineHandle panelRoutine;
    engine::RoutineHandle backgroundRoutine;
};
