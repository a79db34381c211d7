// LevelsController: the base of the controller every level scene holds. It gives the level's song
// clip to the chart player (which finds it here when it loads), asks for the level's chart in
// career mode when the scene opens, routes the back key, re-arms the drum pads each time a stage
// starts, and plays the loudspeakers while the song plays. The subclass of each level wires its
// tappable props to button clicks.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/animation.h"
#include "engine/input/layer.h"

namespace engine {
class AudioClip;
}
class ChooseStagePausePopup;
class DrumsGUIManager;
class EndGamePopup;
class MidiPlayer;
class NativePlayer;
class UIBaseButton;
struct EventArgs;

class LevelsController : public engine::Component {
public:
    engine::Layer layer;
    std::shared_ptr<engine::AudioClip> levelAudio;  // the level's song (scene value)
    // The subclass looks them up on its first frame; the right one is absent in level 1.
    engine::Ref<engine::Animation> speakerLeftAnimation;
    engine::Ref<engine::Animation> speakerRightAnimation;
    // Looked up by type when the controller is created.
    DrumsGUIManager* drumsGui = nullptr;
    engine::Ref<ChooseStagePausePopup> choosePausePopup;
    engine::Ref<EndGamePopup> endGamePopup;

    // Taken from the application state on first use, and again once the cached one is gone.
    MidiPlayer* midiPlayer();
    NativePlayer* nativePlayer();

    // The back key: main menu, resume or pause, by the mode and what is open. The level is a
    // screen layer whose keys belong to play; its chooser, summary and rescue offer are popups
    // whose back key comes here too.
    void BackAction();

    // Clicks of the props; the base knows no prop and ignores every action.
    virtual void UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs& e);
    virtual void ChooseStagePausePopup_OnGamePlay();
    virtual void MidiPlayer_OnSwitchPlayer();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The animation on the prop at `path` below this object; a missing one is logged (null then).
    engine::Animation* FindAnimation(const std::string& path);
    // Gives the level's popups this controller's back key, on the first frame (they are all made by then).
    void WireBackKeys();
    bool backWired = false;
    // The two loudspeakers, "SpeakerLeft" and "SpeakerRight", of the venues that have two.
    void FindSpeakers();

private:
    engine::Ref<MidiPlayer> _midiPlayer;
    engine::Ref<NativePlayer> _nativePlayer;
    engine::Subscription onButtonClicked;
    engine::Subscription onGamePlay;
    engine::Subscription onSwitchPlayer;
};
