// PopupBase: placement at creation and the four animations of opening and closing.
#include "src/screens/popup_base.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "src/core/independent_time.h"

using engine::Color;
using engine::Log;

namespace {

// Fraction of an animation of `duration` seconds after `elapsed` seconds, at most 1.
float Progress(float elapsed, float duration) { return std::min(elapsed / duration, 1.0f); }

}  // namespace

engine::GameObject* PopupBase::FullScreenPopup() {
    if (!fullScreenPopup) fullScreenPopup = gameObject()->Find("FullScreenPopup");
    return fullScreenPopup.Get();
}

engine::SpriteRenderer* PopupBase::BackgroundSprite() {
    if (!backgroundSprite) {
        if (engine::GameObject* background = gameObject()->Find("Background")) {
            backgroundSprite = background->GetComponent<engine::SpriteRenderer>();
        }
    }
    return backgroundSprite.Get();
}

void PopupBase::Awake() {
    const glm::vec2 camera = engine::Camera::MainView().center;
    transform()->SetPosition({camera.x, camera.y, yFinalPosition});
    if (engine::SpriteRenderer* background = BackgroundSprite()) {
        baseBackgroundColor = background->color;
    } else {
        Log::Error(Log::Cat("popup '", gameObject()->name, "' has no \"Background\" child with a sprite"));
    }
    if (!FullScreenPopup()) {
        Log::Error(Log::Cat("popup '", gameObject()->name, "' has no \"FullScreenPopup\" child"));
    }
}

void PopupBase::Update() {
    // A panel switched off without Hide (a scene's own shortcut) closes the layer too.
    if (layer.IsOpen() && !(FullScreenPopup() && FullScreenPopup()->activeSelf())) layer.Close();
    if (layer.BackPressed()) Back();
}

void PopupBase::OnDisable() { layer.Close(); }

void PopupBase::Back() {
    if (onBack) {
        onBack();
    } else {
        Hide();
    }
}

void PopupBase::OpenLayer() { layer.Open(gameObject(), engine::LayerKind::Popup); }

void PopupBase::StopAnimations() {
    StopRoutine(panelRoutine);
    StopRoutine(backgroundRoutine);
}

void PopupBase::Show() {
    engine::GameObject* panel = FullScreenPopup();
    if (!panel) return;
    if (!engine::FindObjectOfType<IndependentTime>()) {
        Log::Warning(Log::Cat("popup '", gameObject()->name,
                              "' opens in a scene without IndependentTime; its animation has no clock"));
    }
    StopAnimations();
    panel->SetActive(true);
    isActive = true;
    OpenLayer();
    panelRoutine = StartRoutine(show());
    backgroundRoutine = StartRoutine(backgroundShow());
}

void PopupBase::Hide() {
    layer.Close();
    StopAnimations();
    panelRoutine = StartRoutine(hide());
    backgroundRoutine = StartRoutine(backgroundHide());
}

engine::Routine PopupBase::show() { return ScalePanel(glm::vec3(0.0f), glm::vec3(1.0f), false); }

engine::Routine PopupBase::hide() { return ScalePanel(glm::vec3(1.0f), glm::vec3(0.0f), true); }

engine::Routine PopupBase::ScalePanel(glm::vec3 from, glm::vec3 to, bool closing) {
    float elapsed = 0.0f;
    while (elapsed < animationTime) {
        elapsed += IndependentTime::deltaTime;
        engine::GameObject* panel = FullScreenPopup();
        if (!panel) co_return;
        panel->transform.localScale = glm::mix(from, to, Progress(elapsed, animationTime));
        co_await engine::EndOfFrame{};
    }
    if (engine::GameObject* panel = FullScreenPopup()) {
        panel->transform.localScale = to;
        if (closing) panel->SetActive(false);
    }
    if (closing) isActive = false;
}

engine::Routine PopupBase::backgroundShow() {
    engine::SpriteRenderer* sprite = BackgroundSprite();
    if (!sprite) co_return;
    sprite->gameObject()->SetActive(true);
    sprite->color = Color::CLEAR;
    float elapsed = 0.0f;
    while (elapsed < animationTime) {
        // From the colour reached so far, not from transparent: the fade eases out.
        sprite->color = Color::Lerp(sprite->color, baseBackgroundColor, elapsed / animationTime);
        elapsed += IndependentTime::deltaTime;
        co_await engine::NextFrame{};
        if (!(sprite = BackgroundSprite())) co_return;
    }
    sprite->color = baseBackgroundColor;
}

engine::Routine PopupBase::backgroundHide() {
    engine::SpriteRenderer* sprite = BackgroundSprite();
    if (!sprite) co_return;
    sprite->color = baseBackgroundColor;
    float elapsed = 0.0f;
    while (elapsed < animationTime) {
        sprite->color = Color::Lerp(sprite->color, Color::CLEAR, elapsed / animationTime);
        elapsed += IndependentTime::deltaTime;
        co_await engine::NextFrame{};
        if (!(sprite = BackgroundSprite())) co_return;
    }
    sprite->color = Color::CLEAR;
    sprite->gameObject()->SetActive(false);
}
