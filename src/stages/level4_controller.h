// Level4Controller: the techno hall ("Level4Techno"). Its props are two voodoo masks on the wall.
// The left one ("MaskLeft", clicks carry Voodoo1) wakes from "MaskLeft/Off" to "MaskLeft/On" in a
// 1.5 s cross-fade, laughs and works its mouth ("MaskLeft/On/Mouth"), and falls asleep again at
// the next tap; the right one ("MaskRight", clicks carry Voodoo2) plays a clip that shows or hides
// "MaskRight/On". After each tap a mask takes no taps for a while, so a laugh is never cut short.
#pragma once

#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/animation.h"
#include "src/stages/levels_controller.h"

class Level4Controller : public LevelsController {
public:
    static constexpr const char* hideAnimationName = "Mask2OffAnimation";
    static constexpr const char* showAnimationName = "Mask2OnAnimation";
    static constexpr const char* LAUGH_SOUNDS[3] = {"EvilLaugh1", "EvilLaugh2", "EvilLaugh3"};
    // How long the cross-fade between the left mask's looks lasts.
    static constexpr float FADE_SECONDS = 1.5f;

    int voodoo1SoundId = -1;
    int voodoo2SoundId = -1;
    int voodoo3SoundId = -1;
    engine::Ref<engine::SpriteRenderer> mask1On;
    engine::Ref<engine::SpriteRenderer> mask1Off;
    engine::Ref<engine::SpriteRenderer> mask2On;
    engine::Color invisibleColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool activClickMask1 = true;
    bool activClickMask2 = true;
    engine::Ref<engine::Animation> mask1MouthAnimation;
    engine::Ref<engine::Animation> Mask2Animation;

    void ToogleVoodooMask1();
    void ToogleVoodooMask2();
    void PlayRandomVoodooSound();
    // Plays laugh 1, 2 or 3; any other number does nothing.
    void PlayVoodooSound(int i);

    // Fades `On` and everything below it in, and `Off` out, then hides `Off`.
    engine::Routine ToggleMask(engine::Ref<engine::SpriteRenderer> On, engine::Ref<engine::SpriteRenderer> Off);
    engine::Routine WaitForAllowToClick1(float time);
    engine::Routine WaitForAllowToClick2(float time);

    void UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs& e) override;

protected:
    void Start() override;

private:
    void FindProps();

    bool propsFound = false;
};
