// PadKeyHint: the name of the key that plays a pad ("Space", "F"), written on the pad while the
// player uses the keyboard, so a newcomer sees which key is which drum. The key comes from the
// scene's PadKeys (so a rebound key shows its new name); the hint hides once a finger touches the
// screen and comes back with the next key press. A scene without PadKeys shows no hints, nor does
// a pad switched off for the stage, nor a touch-only build.
//
// The pad adds it to itself; it draws on a child object "KeyHint" that it makes when created.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

namespace engine {
class Text;
}
class PadKeys;
class UIDrumButton;

class PadKeyHint : public engine::Component {
public:
    static constexpr const char* CHILD_NAME = "KeyHint";
    // Below the pad's target ring, on the drum's body, in the pad's local units.
    static constexpr float LOCAL_Y = -0.2f;
    static constexpr float LOCAL_Z = -0.4f;  // in front of the pad's pictures
    static constexpr float FONT_SIZE = 0.3f;
    static constexpr engine::Color COLOR{1.0f, 1.0f, 1.0f, 0.9f};

    // What the hint shows now ("" when hidden).
    const char* Shown() const;
    engine::Text* Label() const { return label.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The key's name when the hint should show, else "".
    const char* Wanted() const;

    engine::Ref<engine::Text> label;
    engine::Ref<PadKeys> keys;
    engine::Ref<UIDrumButton> pad;
};
