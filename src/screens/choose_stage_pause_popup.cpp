// ChooseStagePausePopup: the three parts, starting stages and demos, free play, the bonus offer
// and the rescue of a lost stage.
//
//   creation and events ....... Awake, OnEnable, Start, OnDisable, FindFields
//   opening and parts ......... Show, Hide, ShowPart, StopPanelAnimations
//   pause ..................... PauseGame, UnPauseGame, DisablePauseButton
//   stages and demos .......... InitGame, PlayRoutine, RepeatLevel, demo choosing, DemoStart
//   free play ................. ChooseAudio, StartPlaying
//   navigation ................ ReturnToMainMenu, ReturnToStageChoos, ReturnToPause
//   rewarded videos ........... watcher, ShowRewardAd, the three handlers, AskAboutRescue
//   clicks .................... OnButtonClicked
#include "src/screens/choose_stage_pause_popup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/collider_2d.h"
#include "engine/platform/platform_services.h"
#include "src/ads/rewarded_ads.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/ui_audio_background_button.h"
#include "src/input/ui_bonuses_button.h"
#include "src/input/ui_button_click.h"
#include "src/input/ui_rewarded_ads_button.h"
#include "src/input/ui_stage_button.h"
#include "src/scoring/bonuses_controller.h"
#include "src/scoring/score_controller.h"
#include "src/screens/counter_down_controller.h"
#include "src/screens/end_game_popup.h"
#include "src/screens/info_popup.h"
#include "src/screens/screen_relative_position.h"
#include "src/screens/settings_panel.h"
#include "src/localization/localized_string.h"

using engine::GameObject;
using engine::Log;
using Action = GUIModel::GuiActions;

namespace {

GameObject* Child(GameObject* parent, const char* path) { return parent ? parent->Find(path) : nullptr; }

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const engine::Ref<GameObject>& object, bool shown) { SetShown(object.Get(), shown); }

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (component) SetShown(component->gameObject(), shown);
}

CounterDownController* Countdown() { return engine::FindObjectOfType<CounterDownController>(); }

// A pause during the countdown of an earlier resume must hold: left running, that countdown would
// resume the game behind the pause menu. (A rescue's countdown is left alone; it restarts play.)
void CancelResumeCountdown() {
    CounterDownController* countdown = Countdown();
    if (!countdown || !countdown->IsCounting() || countdown->isRescue) return;
    // Switching its object off ends its routine; the countdown has no stop of its own.
    GameObject* object = countdown->gameObject();
    object->SetActive(false);
    object->SetActive(true);
    if (GameObject* visible = countdown->Obj()) visible->SetActive(false);
}

}  // namespace

// --- creation and events ---

void ChooseStagePausePopup::Awake() {
    yFinalPosition = DEPTH;
    PopupBase::Awake();
    FindFields();
    if (backButton) backButton->buttonClickAction = Action::MainMenu;
    ShowBonusesButton(false);
    if (stages) stages->transform.localPosition = STAGES_POS_PLAIN;

    switch (GameController::Instance()->GameMode()) {
        case GameModes::Career:
            Show();
            ShowPart(VisiblePart::ChooseStage);
            break;
        case GameModes::FreePlay:
            Show();
            ShowPart(VisiblePart::ChooseAudio);
            break;
        case GameModes::Demo: Hide(); break;
    }
}

void ChooseStagePausePopup::FindFields() {
    GameObject* panel = FullScreenPopup();
    pauseButton = gameObject()->Find("UIPauseButton");
    choosePart = Child(panel, "ChooseStagePart");
    unPausePart = Child(panel, "UnPausePart");
    freePlayPart = Child(panel, "FreePlayPart");
    stages = Child(choosePart.Get(), "Stages");
    GameObject* demoButton = Child(choosePart.Get(), "UIDemoButton");
    demoButtonPosition = demoButton ? demoButton->GetComponent<ScreenRelativePosition>() : nullptr;
    choosePausePopup = engine::FindObjectOfType<ChooseStagePausePopup>();
    GameObject* mainMenuButton = Child(choosePart.Get(), "UIMainMenuButton");
    backButton = mainMenuButton ? mainMenuButton->GetComponent<UIButtonClick>() : nullptr;
    GameObject* bonuses = Child(choosePart.Get(), "UIBonusesButton");
    bonusesButton = bonuses ? bonuses->GetComponent<UIBonusesButton>() : nullptr;
    midiPlayer();
    infoPopup = engine::FindObjectOfType<InfoPopup>();
    titleLabel = Child(choosePart.Get(), "Canvas/Title");
    demoTitleLabel = Child(choosePart.Get(), "Canvas/TitleDemo");
    cancelDemoButton = Child(choosePart.Get(), "UICancelDemoButton");
    settingsPanel = engine::FindObjectOfType<SettingsPanel>();
    backToPauseButton = Child(choosePart.Get(), "UIBackToPauseButton");

    if (!pauseButton || !choosePart || !unPausePart || !freePlayPart || !stages) {
        Log::Error(Log::Cat("stage chooser '", gameObject()->name,
                            "' lacks UIPauseButton or one of ChooseStagePart, UnPausePart, FreePlayPart, Stages"));
    }
}

void ChooseStagePausePopup::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
    bonusAdShowed = RewardedAds::OnBonusAdShowed.Subscribe([this] { BonusAdShowed(); });
    rescueAdShowed = RewardedAds::OnRescueAdShowed.Subscribe([this] { RescueAdShowed(); });
    rescueAdFailed = RewardedAds::OnRescueAdFailed.Subscribe([this] { RescueAdFailed(); });
    stageStarting = OnGamePlay.Subscribe([this] { OnStageStarting(); });
}

void ChooseStagePausePopup::Start() { StartWatcher(); }

void ChooseStagePausePopup::OnDisable() {
    PopupBase::OnDisable();
    clicks.Reset();
    bonusAdShowed.Reset();
    rescueAdShowed.Reset();
    rescueAdFailed.Reset();
    stageStarting.Reset();
}

void ChooseStagePausePopup::OnStageStarting() {
    // A stage can be started from outside the chooser too (the command line starts one straight
    // away); the chooser gets out of its way as it does for the stages it starts itself.
    if (IsActive()) Hide();
    ShowPauseButton(true);
}

MidiPlayer* ChooseStagePausePopup::midiPlayer() {
    if (!player) {
        if (GameManager* manager = GameManager::Instance()) player = manager->midiPlayer;
    }
    return player.Get();
}

// --- opening and parts ---

void ChooseStagePausePopup::StopPanelAnimations() {
    // The base keeps the handles of its opening and closing to itself; stopping every routine of
    // this component is what cancels a closing still under way (it would otherwise switch the
    // panel off after this opening). The only routines of ours that can be running at an opening
    // are the watchers, so they are started again.
    const bool watching = std::any_of(watchers.begin(), watchers.end(), [](const auto& h) { return h.IsRunning(); });
    StopAllRoutines();
    watchers.clear();
    if (watching) StartWatcher();
}

void ChooseStagePausePopup::Show() {
    CancelChooseDemoStage();
    StopPanelAnimations();
    if (GameObject* panel = FullScreenPopup()) {
        panel->SetActive(true);
        panel->transform.localScale = glm::vec3(1.0f);
    }
    SetIsActive(true);
    OpenLayer();
    if (engine::SpriteRenderer* background = BackgroundSprite()) {
        background->gameObject()->SetActive(true);
        background->color = baseBackgroundColor;
    }
    // Stages unlocked since the chooser was last open become playable and show their stars.
    if (choosePart) {
        for (UIStageButton* button : choosePart->GetComponentsInChildren<UIStageButton>(true)) button->Refresh();
    }
}

void ChooseStagePausePopup::Hide() { PopupBase::Hide(); }

void ChooseStagePausePopup::ShowPart(VisiblePart part) {
    SetIsActive(true);
    SetShown(choosePart, false);
    SetShown(unPausePart, false);
    SetShown(freePlayPart, false);
    currentPart = part;
    switch (part) {
        case VisiblePart::UnPause: SetShown(unPausePart, true); break;
        case VisiblePart::ChooseStage:
            SetShown(choosePart, true);
            // Going back to the pause menu means something to resume only while a stage is paused.
            SetShown(backToPauseButton, GameController::Instance()->IsGamePaused());
            // A fresh offer every time the stage choice is shown.
            BonusesController::GetRandomBonus();
            break;
        case VisiblePart::ChooseAudio: SetShown(freePlayPart, true); break;
    }
}

// --- pause ---

void ChooseStagePausePopup::ShowPauseButton(bool shown) { SetShown(pauseButton, shown); }

void ChooseStagePausePopup::PauseGame() {
    CancelResumeCountdown();
    ShowPauseButton(false);
    Show();
    GameController* controller = GameController::Instance();
    switch (controller->GameMode()) {
        case GameModes::Career:
            controller->PauseGame();
            ShowPart(VisiblePart::UnPause);
            break;
        case GameModes::FreePlay:
            controller->PauseGameSimple();
            ShowPart(VisiblePart::ChooseAudio);
            break;
        case GameModes::Demo:
            // Pausing a demo ends it.
            controller->ResetGame();
            ShowPart(VisiblePart::ChooseStage);
            controller->SetGameMode(GameModes::Career);
            break;
    }
}

void ChooseStagePausePopup::UnPauseGame() {
    Hide();
    ShowPauseButton(true);
    // The game stays paused through the countdown, which resumes it after "GO!".
    if (CounterDownController* countdown = Countdown()) {
        countdown->StarCounting(false);
    } else {
        Log::Error("the level scene has no countdown; the game resumes at once");
        GameController::Instance()->UnPauseGame();
    }
}

void ChooseStagePausePopup::DisablePauseButton(bool value) {
    if (!pauseButton) return;
    if (auto* area = pauseButton->GetComponent<engine::Collider2D>()) area->SetEnabled(!value);
}

// --- stages and demos ---

void ChooseStagePausePopup::InitGame(int stage) {
    choosenStage = stage;
    StartRoutine(PlayRoutine());
    StartWatcher();
}

engine::Routine ChooseStagePausePopup::PlayRoutine() {
    GameController* controller = GameController::Instance();
    controller->ResetGame();
    // The reset's stops and recycling settle before the stage starts.
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    controller = GameController::Instance();
    controller->SetCurrentStage(choosenStage);
    if (OnGamePlay.HasSubscribers()) {
        OnGamePlay.Invoke();
        controller->StartGame();
    }
    Hide();
    ShowPauseButton(true);
}

void ChooseStagePausePopup::RepeatLevel() {
    Hide();
    GameController* controller = GameController::Instance();
    controller->ResetGame();
    choosenStage = controller->CurrentStage();
    StartRoutine(PlayRoutine());
}

void ChooseStagePausePopup::ChooseDemoStage() {
    isChooseDemoStage = true;
    ShowBonusesButton(false);
    SetShown(backButton, false);
    SetShown(titleLabel, false);
    SetShown(demoButtonPosition, false);
    SetShown(demoTitleLabel, true);
    SetShown(cancelDemoButton, true);
}

void ChooseStagePausePopup::CancelChooseDemoStage() {
    isChooseDemoStage = false;
    ShowBonusesButton(RewardedAds::isRewardedAdReady());
    SetShown(backButton, true);
    SetShown(titleLabel, true);
    SetShown(demoButtonPosition, true);
    SetShown(demoTitleLabel, false);
    SetShown(cancelDemoButton, false);
}

void ChooseStagePausePopup::InitDemo(int stage) {
    choosenStage = stage;
    DemoStart();
}

void ChooseStagePausePopup::DemoStart() {
    if (infoPopup) infoPopup->Hide();
    GameController* controller = GameController::Instance();
    controller->ResetGame();
    controller->SetCurrentStage(choosenStage);
    controller->SetGameMode(GameModes::Demo);
    if (OnGamePlay.HasSubscribers()) {
        OnGamePlay.Invoke();
        controller->StartGame();
    }
    Hide();
    ShowPauseButton(true);
}

// --- free play ---

std::string ChooseStagePausePopup::LockedSongText(int levelNumber) {
    return LocalizedString::Sentence("freeplay.locked", "Finish stage {0} to unlock this song",
                                     {std::to_string(levelNumber)});
}

std::vector<UIAudioBackgroundButton*> ChooseStagePausePopup::SongButtons() const {
    if (!freePlayPart) return {};
    return freePlayPart->GetComponentsInChildren<UIAudioBackgroundButton>(true);
}

void ChooseStagePausePopup::ChooseAudio(UIAudioBackgroundButton* audioButton) {
    if (!audioButton) return;
    if (!audioButton->Active) {
        if (infoPopup) {
            infoPopup->SetInfo(InfoPopup::VisiblePart::INFO, LockedSongText(audioButton->levelNumber));
            infoPopup->Show();
        }
        return;
    }
    audioButton->SetIsActive(!audioButton->IsActive());
    for (UIAudioBackgroundButton* other : SongButtons()) {
        if (other != audioButton) other->SetIsActive(false);
    }
    if (!IsActive()) return;
    MidiPlayer* music = midiPlayer();
    GameController* controller = GameController::Instance();
    if (controller->IsGamePaused()) {
        controller->UnPauseGameSimple();
        music->StopSimple();
    }
    music->InitSimple(Constants::SongNames::OfLevel(audioButton->levelNumber), audioButton->levelNumber);
}

void ChooseStagePausePopup::StartPlaying() {
    Hide();
    ShowPauseButton(true);
    GameController* controller = GameController::Instance();
    if (controller->IsGamePaused()) {
        // The paused song resumes where it stopped.
        controller->UnPauseGameSimple();
    } else {
        midiPlayer()->PlaySimple();
    }
    const std::vector<UIAudioBackgroundButton*> songs = SongButtons();
    const bool anyOn =
        std::any_of(songs.begin(), songs.end(), [](UIAudioBackgroundButton* b) { return b->IsActive(); });
    if (!anyOn) midiPlayer()->Stop();
}

// --- navigation ---

void ChooseStagePausePopup::ReturnToMainMenu() {
    GameController* controller = GameController::Instance();
    if (controller->GameMode() != GameModes::FreePlay) controller->ResetGame();
    // The menu must not open frozen.
    if (controller->IsGamePaused()) {
        controller->isGamePaused = false;
        engine::Time::timeScale = 1.0f;
    }
    GameManager::Instance()->LoadMainMenu();
}

void ChooseStagePausePopup::ReturnToStageChoos() { ShowPart(VisiblePart::ChooseStage); }

void ChooseStagePausePopup::ReturnToPause() { ShowPart(VisiblePart::UnPause); }

// --- rewarded videos ---

void ChooseStagePausePopup::ShowBonusesButton(bool shown) { SetShown(bonusesButton, shown); }

void ChooseStagePausePopup::StartWatcher() {
    std::erase_if(watchers, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    watchers.push_back(StartRoutine(RewardedButtonWatcher()));
}

engine::Routine ChooseStagePausePopup::RewardedButtonWatcher() {
    // Game time: the watcher waits while the game is paused.
    while (!RewardedAds::isRewardedAdReady()) co_await engine::Seconds{WATCH_INTERVAL};
    ShowBonusesButton(true);
    if (stages) stages->transform.localPosition = stagesPos;
    co_await engine::NextFrame{};
}

void ChooseStagePausePopup::ShowRewardAd(RewardKind kind) {
    rewardKind = kind;
    if (kind == RewardKind::Rescue) {
        rescueVideoShowing = true;
        rescueDeclined = false;
    }
    // The answer comes in a later frame; the scene may be gone by then.
    engine::Ref<ChooseStagePausePopup> self(this);
    engine::platform::PlatformServices::Ads().Show(
        [self, kind](bool rewarded) {
            if (!self) return;
            if (kind == RewardKind::Rescue) {
                if (self->EndRescueVideo()) return;
                rewarded ? self->RescueAdShowed() : self->RescueAdFailed();
            } else if (rewarded) {
                self->BonusAdShowed();
            }
        },
        [self, kind] {
            if (self && kind == RewardKind::Rescue && !self->EndRescueVideo()) self->RescueAdFailed();
        });
}

bool ChooseStagePausePopup::EndRescueVideo() {
    rescueVideoShowing = false;
    const bool declined = rescueDeclined;
    rescueDeclined = false;
    return declined;
}

void ChooseStagePausePopup::GetBonus() { ShowRewardAd(RewardKind::Bonuses); }

void ChooseStagePausePopup::BonusAdShowed() {
    BonusesController::ChooseBonus();
    ShowBonusesButton(false);
    if (stages) stages->transform.localPosition = STAGES_POS_PLAIN;
}

void ChooseStagePausePopup::RescueAdShowed() {
    GameController* controller = GameController::Instance();
    controller->DisableGUI(false);
    ScoreController::Misses(-RESCUED_MISSES);
    ScoreController::Combo(0);
    // The misses' cost back: five misses, or four when the last ones were a miss streak (whose
    // tripled cost is not refunded in full).
    const int missPoints = Constants::Scores::MISS_POINTS();
    if (ScoreController::MissCombo() < 2) {
        ScoreController::Score(-RESCUED_MISSES * missPoints);
    } else {
        ScoreController::MissCombo(0);
        ScoreController::Score(-(RESCUED_MISSES - 1) * missPoints);
    }
    midiPlayer()->ResetGame();
    if (CounterDownController* countdown = Countdown()) {
        countdown->StarCounting(true);
    } else {
        Log::Error("the level scene has no countdown; play resumes at once after the rescue");
        midiPlayer()->PlayFromRescue();
    }
}

void ChooseStagePausePopup::RescueAdFailed() { GameController::Instance()->ShowEndGamePopup(); }

void ChooseStagePausePopup::ShowMessageOverStages(const std::string& text) {
    ShowPauseButton(false);
    Show();
    ShowPart(VisiblePart::ChooseStage);
    if (!infoPopup) {
        Log::Error(Log::Cat("the level scene has no info popup to show: ", text));
        return;
    }
    infoPopup->SetInfo(InfoPopup::VisiblePart::INFO, text);
    infoPopup->Show();
}

bool ChooseStagePausePopup::IsRescueOffered() {
    if (rescueVideoShowing && !rescueDeclined) return true;
    // Once the summary is up the stage has ended, even while the offer is still closing.
    if (EndGamePopup* summary = engine::FindObjectOfType<EndGamePopup>(); summary && summary->IsActive()) return false;
    if (!infoPopup || !infoPopup->IsActive()) return false;
    engine::Transform* offer = infoPopup->rescuePart();
    return offer && offer->gameObject()->activeSelf();
}

void ChooseStagePausePopup::DeclineRescue() {
    if (!IsRescueOffered()) return;
    Log::Info("DeclineRescue()");
    if (infoPopup && infoPopup->IsActive()) infoPopup->Hide();
    // A video already under way runs on; its reward is refused when it ends.
    if (rescueVideoShowing) rescueDeclined = true;
    RescueAdFailed();
}

void ChooseStagePausePopup::AskAboutRescue() {
    if (!infoPopup) {
        Log::Error("the level scene has no info popup to offer the rescue in");
        RescueAdFailed();
        return;
    }
    infoPopup->SetInfo(InfoPopup::VisiblePart::RESCUE, "");
    infoPopup->Show();
}

// --- clicks ---

void ChooseStagePausePopup::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::MainMenu:
        case Action::BackFromAudio: ReturnToMainMenu(); break;
        case Action::Play:
            if (settingsPanel) settingsPanel->Hide();
            UnPauseGame();
            break;
        case Action::Pause: PauseGame(); break;
        case Action::Stage: {
            auto* button = dynamic_cast<UIStageButton*>(sender);
            if (!button) break;
            if (isChooseDemoStage) {
                choosenStage = button->stageNumber();
                DemoStart();
            } else {
                if (settingsPanel) settingsPanel->Hide();
                InitGame(button->stageNumber());
            }
            break;
        }
        case Action::ShowStages: ReturnToStageChoos(); break;
        case Action::Bonuses: ShowRewardAd(RewardKind::Bonuses); break;
        case Action::ChoosePopupBack: ShowPart(VisiblePart::UnPause); break;
        case Action::ChooseAudio: ChooseAudio(dynamic_cast<UIAudioBackgroundButton*>(sender)); break;
        case Action::PlayAudio: StartPlaying(); break;
        case Action::RewardedAds:
            if (auto* button = dynamic_cast<UIRewardedAdsButton*>(sender)) ShowRewardAd(button->RewardKind);
            break;
        case Action::Demo: ChooseDemoStage(); break;
        case Action::RepeatLevel: RepeatLevel(); break;
        case Action::RescueAd:
            ShowRewardAd(RewardKind::Rescue);
            if (infoPopup) infoPopup->Hide();
            break;
        case Action::DemoBack: CancelChooseDemoStage(); break;
        // The info popup's text part is opened here only for a locked song, when no stage has
        // been chosen: closing it starts nothing.
        default: break;
    }
}
