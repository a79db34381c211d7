// Level1Controller: the lamp above the kick, the light switch, the cat and the loudspeaker.
#include "src/stages/level1_controller.h"

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "src/chart/midi_player.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/native_player.h"
#include "src/input/ui_base_button.h"
#include "src/input/ui_drum_button.h"
#include "src/input/ui_state_button.h"

using engine::GameObject;
using engine::Log;
using Action = GUIModel::GuiActions;

// The flag is set before the lookups, so they run once even when a prop is missing: the error is
// logged a single time, the missing prop stays null, and the other methods check for that before
// use. The right speaker of the base class is not looked up here and stays null.
void Level1Controller::FindProps() {
    if (propsFound) return;
    propsFound = true;
    lampOn = gameObject()->Find("Lamp/On");
    lampOff = gameObject()->Find("Lamp/Off");
    lamp = gameObject()->Find("Lamp");
    GameObject* switcher = gameObject()->Find("Switcher");
    switchButton = switcher ? switcher->GetComponent<UIStateButton>() : nullptr;
    GameObject* cat = gameObject()->Find("Cat");
    catAnimation = cat ? cat->GetComponent<engine::Animation>() : nullptr;
    GameObject* speaker = gameObject()->Find("LoudSpeaker");
    speakerLeftAnimation = speaker ? speaker->GetComponent<engine::Animation>() : nullptr;
    if (!lampOn || !lampOff || !switchButton || !catAnimation || !speakerLeftAnimation) {
        Log::Error(Log::Cat("garage controller '", gameObject()->name,
                            "' lacks one of Lamp/On, Lamp/Off, Switcher, Cat, LoudSpeaker"));
    }
}

void Level1Controller::Start() {
    FindProps();
    if (switchButton) {
        switchButton->SetActiveClick(true);
        // The switch starts in the position of the lamp as laid out.
        switchButton->SetIsActive(lampOn && lampOn->activeSelf());
    }
    if (NativePlayer* player = nativePlayer()) {
        catSoundId = player->LoadSound(CAT_SOUND);
        lightSwitchSoundId = player->LoadSound(LIGHT_SWITCH_SOUND);
    }
    // LampInterval takes y and z from this saved position, so it is recorded before the routine is
    // started.
    if (lamp) helperVector = lamp->transform.position();
    StartRoutine(LampInterval());
}

// Moves the lamp sideways only: x comes from the first pad with the kick's name, y and z from
// helperVector. With the pad at x = -2 and the lamp saved at (0, 3, 1), the lamp ends at (-2, 3,
// 1). If no pad matches, it stays where it was laid out.
engine::Routine Level1Controller::LampInterval() {
    // The pads are placed (and the kit fitted to the screen) by the end of the first frame.
    co_await engine::EndOfFrame{};
    if (!lamp || !drumsGui) co_return;
    for (UIDrumButton* pad : drumsGui->DrumsList()) {
        if (!pad || pad->gameObject()->name != DrumsGUIManager::PAD_NAMES[0]) continue;
        lamp->transform.SetPosition({pad->transform()->position().x, helperVector.y, helperVector.z});
        break;
    }
}

void Level1Controller::PlayEffect(int soundId) {
    if (NativePlayer* player = nativePlayer()) player->PlayOtherSound(soundId);
}

// A tap during the animation is ignored, so movement and sound start together and neither is
// restarted halfway.
void Level1Controller::ToggleCat() {
    FindProps();
    if (!catAnimation || catAnimation->IsPlaying()) return;
    catAnimation->Play();
    PlayEffect(catSoundId);
}

// The click sounds before the lamp is checked, so the switch is heard even when one of the lamp's
// looks is missing.
void Level1Controller::SwitchLight() {
    FindProps();
    PlayEffect(lightSwitchSoundId);
    if (!lampOn || !lampOff) return;
    // True means the lamp is dark now and has to be lit. The value is read once, before either
    // object changes: with Off showing, light is true, Off is hidden and On is shown.
    const bool light = lampOff->activeSelf();
    lampOff->SetActive(!light);
    lampOn->SetActive(light);
}

// The subscription covers the clicks of other buttons too, so actions that belong to no prop here
// fall through to default.
void Level1Controller::UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::Cat: ToggleCat(); break;
        case Action::SwitchLight: SwitchLight(); break;
        default: break;
    }
}

// Replaces the base handler without calling it, as this level has one loudspeaker whose parts must
// also be hidden in silence.
void Level1Controller::MidiPlayer_OnSwitchPlayer() {
    FindProps();
    engine::Animation* speaker = speakerLeftAnimation.Get();
    if (!speaker) return;
    MidiPlayer* player = midiPlayer();
    if (player && player->IsPlaying()) {
        speaker->Play();
        return;
    }
    // Stopped before the colours are touched, otherwise the running animation could overwrite the
    // zero alpha.
    speaker->Stop();
    // Silent, the loudspeaker is its cabinet alone: its moving parts and waves vanish until the
    // animation gives them their colour back.
    for (engine::SpriteRenderer* sprite :
         speaker->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // The search also returns the loudspeaker's own sprite, which is the cabinet and must stay
        // visible.
        if (sprite->gameObject() == speaker->gameObject()) continue;
        sprite->color = sprite->color.WithAlpha(0.0f);
    }
}
