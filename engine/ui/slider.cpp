#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

float Slider::trackLength() const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect && rect->size.x > 0.0f ? rect->size.x : length;
}

void Slider::Awake() {
    GameObject* object = gameObject();
    if (!object->GetComponent<Collider2D>()) {
        auto* box = object->AddComponent<BoxCollider2D>();
        box->size = {trackLength() + trackHeight, trackHeight};
    }
    press_ = object->GetComponent<PressGesture>();
    if (!press_) press_ = object->AddComponent<PressGesture>();
    pan_ = object->GetComponent<PanGesture>();
    if (!pan_) pan_ = object->AddComponent<PanGesture>();
    Refresh();
}

void Slider::OnEnable() {
    pressed_ = press_->Pressed.Subscribe([this](PressGesture* g) { DragTo(g->WorldPosition()); });
    panned_ = pan_->Panned.Subscribe([this](PanGesture* g) { DragTo(g->WorldPosition()); });
    Refresh();
    JoinFocus();
}

void Slider::OnDisable() {
    LeaveFocus();
    pressed_.Reset();
    panned_.Reset();
}

bool Slider::Steer(Direction direction) {
    if (direction != Direction::Left && direction != Direction::Right) return false;
    if (!interactable) return true;
    // To the next whole tenth, so a value dragged to 0.43 steps to 0.5 or 0.4.
    constexpr float SLACK = 0.001f;
    const float tenths = value_ / KEY_STEP;
    const float next = direction == Direction::Right ? std::floor(tenths + 1.0f + SLACK) : std::ceil(tenths - 1.0f - SLACK);
    SetValue(std::clamp(next * KEY_STEP, 0.0f, 1.0f));
    return true;
}

void Slider::DragTo(const glm::vec3& world) {
    if (!interactable) return;
    const float len = trackLength();
    if (len <= 0.0f) return;
    const glm::vec3 local = transform()->InverseTransformPoint(world);
    SetValue(local.x / len + 0.5f);
}

void Slider::SetValue(float newValue) {
    newValue = std::clamp(newValue, 0.0f, 1.0f);
    if (newValue == value_) return;
    value_ = newValue;
    Refresh();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value_ = std::clamp(newValue, 0.0f, 1.0f);
    Refresh();
}

void Slider::Refresh() {
    const float len = trackLength();
    const float x = (value_ - 0.5f) * len;
    if (GameObject* knob = handle.Get()) knob->transform.localPosition.x = x;
    if (SpriteRenderer* bar = fill.Get()) {
        // The fill's object is a child of the slider: centre it between the start and the value.
        const float height = bar->size.y > 0.0f ? bar->size.y : (bar->sprite ? bar->sprite->size().y : trackHeight);
        bar->size = {std::max(value_ * len, 0.0001f), height};
        bar->transform()->localPosition.x = (x - len * 0.5f) * 0.5f;
    }
}

}  // namespace engine
