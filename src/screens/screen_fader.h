// ScreenFader: covers the screen with black and one icon, chosen at random among the children of
// "icons", fading both in over `speed` seconds of game time. The main menu activates the fader and
// calls Show just before it loads a level; the screen then stays black until the scene is replaced.
// Children: "fader" (a full-screen sprite) and "icons" (the candidate icons, laid out inactive).
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"

class ScreenFader : public engine::Component {
public:
    // Seconds of the fade.
    float speed = 1.0f;
    // [0] the fader sprite, [1] the icon drawn once for this fader.
    std::array<engine::Ref<engine::SpriteRenderer>, 2> sprites;
    engine::Color clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color blackColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color whiteColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Starts the fade; the caller activates the fader's object first.
    void Show(float fadeSpeed);
    // The sprite of a child of "icons", each with the same chance; null when there is none.
    engine::SpriteRenderer* GetRandomIcon();

protected:
    void Awake() override;

private:
    engine::Routine Fade();
    void Paint(float t);
};
