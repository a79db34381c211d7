// Level4Controller: the two voodoo masks, their laughs and click locks, and the loudspeakers.
#include "src/stages/level4_controller.h"

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "src/input/native_player.h"
#include "src/input/ui_base_button.h"

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using Action = GUIModel::GuiActions;

namespace {

// Gives null both when the object is missing and when it has no sprite renderer. The error names
// the path, and callers keep the null and test it later.
SpriteRenderer* RendererAt(GameObject& root, const char* path) {
    GameObject* object = root.Find(path);
    SpriteRenderer* renderer = object ? object->GetComponent<SpriteRenderer>() : nullptr;
    if (!renderer) engine::Log::Error(engine::Log::Cat("techno controller lacks the mask picture '", path, "'"));
    return renderer;
}

// Mixes all four channels, alpha included: t = 0 gives `from`, t = 1 gives `to`, and alpha going
// from 1 to 0 at t = 0.25 gives 0.75. t is not clamped here.
Color Lerp(Color from, Color to, float t) {
    return {glm::mix(from.r, to.r, t), glm::mix(from.g, to.g, t), glm::mix(from.b, to.b, t), glm::mix(from.a, to.a, t)};
}

// Moves the colour of every picture at or below `top` a step `t` of the way towards `to`.
void FadeTree(SpriteRenderer* top, Color to, float t) {
    if (!top) return;
    for (SpriteRenderer* sprite : top->gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
        sprite->color = Lerp(sprite->color, to, t);
    }
}

}  // namespace

// Start and both tap handlers call this first, so the masks are known whichever of them runs
// first; later calls return at once.
void Level4Controller::FindProps() {
    if (propsFound) return;
    propsFound = true;
    FindSpeakers();
    mask1On = RendererAt(*gameObject(), "MaskLeft/On");
    mask1Off = RendererAt(*gameObject(), "MaskLeft/Off");
    mask2On = RendererAt(*gameObject(), "MaskRight/On");
    mask1MouthAnimation = FindAnimation("MaskLeft/On/Mouth");
    Mask2Animation = FindAnimation("MaskRight");
}

void Level4Controller::Start() {
    FindProps();
    if (NativePlayer* player = nativePlayer()) {
        voodoo1SoundId = player->LoadSound(LAUGH_SOUNDS[0]);
        voodoo2SoundId = player->LoadSound(LAUGH_SOUNDS[1]);
        voodoo3SoundId = player->LoadSound(LAUGH_SOUNDS[2]);
    }
    // Both masks start asleep; the awake left mask waits fully transparent for its fade-in.
    if (mask1On) {
        // Whether this object is active is also the mask's state: ToogleVoodooMask1 reads it to
        // choose between waking and sleeping. A step of 1 in FadeTree sets the invisible colour
        // exactly, for the mask and the pictures below it.
        mask1On->gameObject()->SetActive(false);
        FadeTree(mask1On.Get(), invisibleColor, 1.0f);
    }
    if (mask2On) mask2On->gameObject()->SetActive(false);
}

// Ignores taps while the lock is closed, then swaps the two looks through ToggleMask. The mouth is
// stopped in both directions and started again only on waking.
void Level4Controller::ToogleVoodooMask1() {
    FindProps();
    if (!activClickMask1 || !mask1On || !mask1Off) return;
    if (mask1MouthAnimation) mask1MouthAnimation->Stop();
    if (mask1On->gameObject()->activeSelf()) {
        StartRoutine(ToggleMask(mask1Off, mask1On));
        // The lock lasts as long as the fade (FADE_SECONDS). The awake look stays active until the
        // fade ends, so an earlier tap would still read the mask as awake and start a second fade
        // over the first.
        StartRoutine(WaitForAllowToClick1(1.5f));
        return;
    }
    PlayRandomVoodooSound();
    StartRoutine(ToggleMask(mask1On, mask1Off));
    // Waking locks for 2.5 s: the 1.5 s fade and one second more.
    StartRoutine(WaitForAllowToClick1(2.5f));
    // The mouth hangs below the awake look, which ToggleMask activates, so it is played after that
    // routine is started.
    if (mask1MouthAnimation) mask1MouthAnimation->Play();
}

// Here the clips do the showing and hiding, and the code only reads the result from mask2On.
// Hiding is silent and locks for 0.5 s; showing plays the third laugh and locks for 3 s.
void Level4Controller::ToogleVoodooMask2() {
    FindProps();
    if (!activClickMask2 || !mask2On || !Mask2Animation) return;
    if (mask2On->gameObject()->activeSelf()) {
        Mask2Animation->Play(hideAnimationName);
        StartRoutine(WaitForAllowToClick2(0.5f));
        return;
    }
    PlayVoodooSound(3);
    Mask2Animation->Play(showAnimationName);
    StartRoutine(WaitForAllowToClick2(3.0f));
}

void Level4Controller::PlayRandomVoodooSound() { PlayVoodooSound(engine::Random::Range(1, 3)); }

// Laughs are numbered from 1 and the array from 0, so laugh 3 is ids[2]. The range check comes
// before the array is read.
void Level4Controller::PlayVoodooSound(int i) {
    const int ids[] = {voodoo1SoundId, voodoo2SoundId, voodoo3SoundId};
    if (i < 1 || i > 3) return;
    if (NativePlayer* player = nativePlayer()) player->PlayOtherSound(ids[i - 1]);
}

// The references are taken by value, so the routine keeps its own copies across the waits. Both
// looks are active during the fade, and `Off` is deactivated only at the end.
engine::Routine Level4Controller::ToggleMask(engine::Ref<SpriteRenderer> On, engine::Ref<SpriteRenderer> Off) {
    if (!On || !Off) co_return;
    On->gameObject()->SetActive(true);
    float elapsed = 0.0f;
    while (elapsed < FADE_SECONDS) {
        // Checked again after each wait, because either picture may have gone between two frames.
        if (!On || !Off) co_return;
        // Each step starts from the colour the previous one left, so the fade eases out.
        FadeTree(On.Get(), Color::WHITE, elapsed / FADE_SECONDS);
        // The weight applies to what is left of the way, not to the whole: at 0.75 s it is 0.5 and
        // halves the remaining difference. In the first pass it is 0 and changes nothing.
        FadeTree(Off.Get(), invisibleColor, elapsed / FADE_SECONDS);
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    if (!On || !Off) co_return;
    // The last weight in the loop is below 1, so the two top pictures are given their end colours
    // outright.
    On->color = Color::WHITE;
    Off->color = invisibleColor;
    Off->gameObject()->SetActive(false);
}

// Closes the left mask's lock and opens it again after `time` seconds. The right mask has its own
// flag and routine, so one mask never blocks the other.
engine::Routine Level4Controller::WaitForAllowToClick1(float time) {
    activClickMask1 = false;
    co_await engine::Seconds{time};
    activClickMask1 = true;
}

engine::Routine Level4Controller::WaitForAllowToClick2(float time) {
    activClickMask2 = false;
    co_await engine::Seconds{time};
    activClickMask2 = true;
}

void Level4Controller::UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::Voodoo1: ToogleVoodooMask1(); break;
        case Action::Voodoo2: ToogleVoodooMask2(); break;
        default: break;
    }
}
