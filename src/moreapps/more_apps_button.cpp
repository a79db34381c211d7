// MoreAppsButton: the press and release scaling.
#include "src/moreapps/more_apps_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/circle_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/sprite_renderer.h"

std::shared_ptr<engine::Sprite> MoreAppsButton::Image() const {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    return renderer ? renderer->sprite : nullptr;
}

void MoreAppsButton::SetImage(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->sprite = std::move(sprite);
}

void MoreAppsButton::Awake() {
    IsScalable = true;
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<engine::SpriteRenderer>();
    originalColor = renderer->color;
    startScale = transform()->localScale;
    auto* pan = GetComponent<engine::PanGesture>();
    if (!pan) pan = gameObject()->AddComponent<engine::PanGesture>();
    if (!GetComponent<engine::BoxCollider2D>() && !GetComponent<engine::CircleCollider2D>())
        engine::Log::Warning("Ups! GUIButton " + gameObject()->name + " collider 2D is missing");
    if (DefaultImage) SetImage(DefaultImage);
    if (auto* release = GetComponent<engine::ReleaseGesture>()) release->RequireGestureToFail(pan);
}

void MoreAppsButton::OnEnable() {
    if (auto* press = GetComponent<engine::PressGesture>())
        subscriptions.push_back(press->Pressed.Subscribe([this](engine::PressGesture*) { scaleDownButton(); }));
    if (auto* release = GetComponent<engine::ReleaseGesture>())
        subscriptions.push_back(release->Released.Subscribe([this](engine::ReleaseGesture*) { scaleUpButton(); }));
    if (auto* pan = GetComponent<engine::PanGesture>())
        subscriptions.push_back(pan->PanStarted.Subscribe([this](engine::PanGesture*) { scaleUpButton(); }));
}

void MoreAppsButton::OnDisable() { subscriptions.clear(); }

void MoreAppsButton::scaleDownButton() {
    StartRoutine(ScaleButton({scale.x * startScale.x, scale.y * startScale.y}, 0.1f));
}

void MoreAppsButton::scaleUpButton() {
    if (!isActiveAndEnabled()) return;
    StartRoutine(ScaleButton({startScale.x, startScale.y}, 0.1f));
}

engine::Routine MoreAppsButton::ScaleButton(glm::vec2 newScale, float time) {
    if (!IsScalable) co_return;
    const glm::vec2 from{transform()->localScale.x, transform()->localScale.y};
    float elapsed = 0.0f;
    while (elapsed < time) {
        const glm::vec2 now = from + (newScale - from) * (elapsed / time);
        // z stays 1: a zero depth scale would flatten the children's depths into one.
        transform()->localScale = {now.x, now.y, 1.0f};
        elapsed += engine::Time::deltaTime;
        co_await engine::EndOfFrame{};
    }
    transform()->localScale = {newScale.x, newScale.y, 1.0f};
}

void MoreAppsButton::ResetScale() { transform()->localScale = {startScale.x, startScale.y, 1.0f}; }
