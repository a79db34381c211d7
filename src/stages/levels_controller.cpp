// LevelsController: chart request, event wiring, the back key and the loudspeakers.
#include "src/stages/levels_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "src/chart/midi_player.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/native_player.h"
#include "src/input/ui_base_button.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/screens/end_game_popup.h"
#include "src/screens/focus_navigator.h"
#include "src/screens/info_popup.h"

MidiPlayer* LevelsController::midiPlayer() {
    if (!_midiPlayer) {
        if (GameManager* manager = GameManager::Instance()) _midiPlayer = manager->midiPlayer;
    }
    return _midiPlayer.Get();
}

NativePlayer* LevelsController::nativePlayer() {
    if (!_nativePlayer) {
        if (GameManager* manager = GameManager::Instance()) _nativePlayer = manager->GetComponent<NativePlayer>();
    }
    return _nativePlayer.Get();
}

void LevelsController::Awake() {
    drumsGui = engine::FindObjectOfType<DrumsGUIManager>();
    endGamePopup = engine::FindObjectOfType<EndGamePopup>();
    choosePausePopup = engine::FindObjectOfType<ChooseStagePausePopup>();
    // Free play needs no chart; a demo is chosen from a career scene, which built it.
    if (GameController::Instance()->GameMode() == GameModes::Career) midiPlayer()->InitLevels(levelAudio);
}

void LevelsController::OnEnable() {
    layer.navigable = false;
    layer.Open(gameObject(), engine::LayerKind::Screen);
    FocusNavigator::Ensure();
    onButtonClicked = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& e) { UIBaseButton_ButtonClicked(sender, e); });
    onGamePlay = ChooseStagePausePopup::OnGamePlay.Subscribe([this] { ChooseStagePausePopup_OnGamePlay(); });
    onSwitchPlayer = MidiPlayer::OnSwitchPlayer.Subscribe([this] { MidiPlayer_OnSwitchPlayer(); });
}

void LevelsController::OnDisable() {
    layer.Close();
    onButtonClicked.Reset();
    onGamePlay.Reset();
    onSwitchPlayer.Reset();
}

void LevelsController::WireBackKeys() {
    // What back means for each popup of the level is decided here, by what is open.
    backWired = true;
    if (ChooseStagePausePopup* chooser = choosePausePopup.Get()) {
        chooser->onBack = [this] { BackAction(); };
        if (InfoPopup* info = engine::FindObjectOfType<InfoPopup>()) {
            info->onBack = [this, info] {
                if (choosePausePopup && choosePausePopup->IsRescueOffered()) {
                    BackAction();
                } else {
                    info->Hide();
                }
            };
        }
    }
    if (EndGamePopup* summary = endGamePopup.Get()) summary->onBack = [this] { BackAction(); };
}

void LevelsController::Update() {
    if (!backWired) WireBackKeys();
    if (layer.BackPressed()) BackAction();
}

void LevelsController::BackAction() {
    GameController* controller = GameController::Instance();
    GameManager* manager = GameManager::Instance();
    if (controller->GameMode() != GameModes::Career) {
        manager->LoadMainMenu();
        return;
    }
    // While the lost stage waits on the rescue, back means no to it.
    if (choosePausePopup && choosePausePopup->IsRescueOffered()) {
        choosePausePopup->DeclineRescue();
        return;
    }
    const bool summaryOpen = endGamePopup && endGamePopup->IsActive();
    const bool chooserOpen = choosePausePopup && choosePausePopup->IsActive();
    if (summaryOpen || (chooserOpen && !controller->IsGamePaused())) {
        manager->LoadMainMenu();
        if (MidiPlayer* player = midiPlayer()) player->Stop();
        return;
    }
    if (!choosePausePopup) return;
    if (controller->IsGamePaused()) {
        choosePausePopup->UnPauseGame();
    } else {
        choosePausePopup->PauseGame();
    }
}

void LevelsController::UIBaseButton_ButtonClicked(UIBaseButton* sender, const EventArgs& e) {
    (void)sender;
    (void)e;
}

void LevelsController::ChooseStagePausePopup_OnGamePlay() {
    if (!drumsGui) return;
    drumsGui->SetAutoPlayer(false);
    drumsGui->DeactiveDrums();
    GameController* controller = GameController::Instance();
    if (controller->GameMode() == GameModes::Career && controller->ActiveAutoPlayer) drumsGui->SetAutoPlayer(true);
}

void LevelsController::MidiPlayer_OnSwitchPlayer() {
    MidiPlayer* player = midiPlayer();
    const bool playing = player && player->IsPlaying();
    for (engine::Animation* speaker : {speakerLeftAnimation.Get(), speakerRightAnimation.Get()}) {
        if (!speaker) continue;
        if (playing) {
            speaker->Play();
        } else {
            speaker->Stop();
        }
    }
}

engine::Animation* LevelsController::FindAnimation(const std::string& path) {
    engine::GameObject* prop = gameObject()->Find(path);
    engine::Animation* animation = prop ? prop->GetComponent<engine::Animation>() : nullptr;
    if (!animation) {
        engine::Log::Error(
            engine::Log::Cat("level controller '", gameObject()->name, "' lacks the animated prop '", path, "'"));
    }
    return animation;
}

void LevelsController::FindSpeakers() {
    speakerLeftAnimation = FindAnimation("SpeakerLeft");
    speakerRightAnimation = FindAnimation("SpeakerRight");
}
