// Slider: a value from 0 to 1 set by touching or dragging along a track. The track runs along the
// object's local x axis, `length` units long and centred on the origin (the RectTransform's width
// when the object has one). Pressing on the track moves the value there at once; dragging follows
// the pointer. Every change of the value, by touch or by SetValue, raises onValueChanged once with
// the new value; setting the value it already has raises nothing.
//
// The slider moves its `handle` object along the track and stretches its `fill` sprite from the
// start of the track to the value. With the focus on it, left and right move the value a tenth of
// the track at a time and a press does nothing. It needs a collider on its object (a box over the track is added
// when there is none) and uses a press and a pan gesture of its object (added when missing).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/focusable.h"

namespace engine {

class GameObject;
class SpriteRenderer;
class PressGesture;
class PanGesture;

class Slider : public Component, public Focusable {
public:
    static constexpr float KEY_STEP = 0.1f;

    float length = 3.0f;
    float trackHeight = 0.6f;  // height of the touch area added when the object has no collider
    bool interactable = true;
    Ref<GameObject> handle;
    Ref<SpriteRenderer> fill;

    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float trackLength() const;

    GameObject* FocusObject() override { return gameObject(); }
    bool CanFocus() override { return interactable && Focusable::CanFocus(); }
    bool Steer(Direction direction) override;
    void Press(bool down) override { (void)down; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void DragTo(const glm::vec3& world);
    void Refresh();

    float value_ = 0.0f;
    PressGesture* press_ = nullptr;
    PanGesture* pan_ = nullptr;
    Subscription pressed_;
    Subscription panned_;
};

}  // namespace engine
