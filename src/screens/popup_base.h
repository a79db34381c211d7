// PopupBase: the base of every popup. A popup's root holds two direct children: "FullScreenPopup",
// the panel with the content, which grows from nothing to full size when the popup opens, and
// "Background", a full-screen dimmer that fades in to its laid-out colour behind it. Closing is
// the reverse. Everything runs on unscaled time (IndependentTime), so popups open and close while
// the game is paused. The root is centred on the camera at creation, at the subclass's depth, so
// the popups are layered by depth.
//
// An open popup is a layer (engine::Layer): from Show to Hide it is on top of what was open before,
// takes the back key (Back(), which closes it unless a subclass says otherwise) and keeps touches
// and keyboard focus from reaching what lies under it.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/input/layer.h"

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

    // The back key while the popup is the top layer: onBack when the scene set one (a level decides
    // what back means for its chooser and summary), else the popup closes.
    std::function<void()> onBack;
    void Back();
    const engine::Layer& PopupLayer() const { return layer; }

protected:
    // The creation step: centre on the camera at yFinalPosition, capture the dimmer's colour.
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // Puts the popup on top of the open layers; Show does it, and a subclass's own opening.
    void OpenLayer();

    engine::Routine show();
    engine::Routine hide();
    // Scales the panel from `from` to `to` on unscaled time; a closing popup ends inactive.
    engine::Routine ScalePanel(glm::vec3 from, glm::vec3 to, bool closing);
    engine::Routine backgroundShow();
    engine::Routine backgroundHide();

    bool isActive = false;
    engine::Layer layer;

private:
    // An opening and a closing must not run at once: the one that ended last would decide whether
    // the panel stays visible, whatever was asked for last.
    void StopAnimations();

    engine::Ref<engine::GameObject> fullScreenPopup;
    engine::Ref<engine::SpriteRenderer> backgroundSprite;
    engine::RoutineHandle panelRoutine;
    engine::RoutineHandle backgroundRoutine;
};
