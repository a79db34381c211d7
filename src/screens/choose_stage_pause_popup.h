// ChooseStagePausePopup: the player's hub inside a level scene. One popup with three parts, one
// shown at a time: the stage chooser ("ChooseStagePart": five stage buttons, the demo choice, the
// bonus offer), the pause menu ("UnPausePart") and the free-play song chooser ("FreePlayPart").
// It also owns the in-game pause button ("UIPauseButton", a child of the root outside the panel),
// starts stages and demos, and runs the rescue offer of a lost stage.
//
// OnGamePlay is raised just before a stage or a demo starts; the level controller re-arms the pads
// on it. The scene opens on the stage chooser in career mode, on the song chooser in free play and
// closed in a demo.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "src/ads/reward_kind.h"
#include "src/core/stage_chooser_view.h"
#include "src/screens/popup_base.h"

class InfoPopup;
class MidiPlayer;
class ScreenRelativePosition;
class SettingsPanel;
class UIAudioBackgroundButton;
class UIBaseButton;
class UIBonusesButton;
class UIButtonClick;
struct EventArgs;

class ChooseStagePausePopup : public PopupBase, public StageChooserView {
public:
    enum class VisiblePart { UnPause = 0, ChooseStage = 1, ChooseAudio = 2 };
    using GameChange = engine::Event<>;

    static constexpr float DEPTH = -70.0f;
    // Local positions of the stage row with and without the bonuses button beside it.
    static constexpr glm::vec3 STAGES_POS_WITH_BONUS{0.0f, 0.65f, -5.0f};
    static constexpr glm::vec3 STAGES_POS_PLAIN{0.0f, 0.0f, -5.0f};
    // Seconds of game time between two looks of the rewarded-button watcher.
    static constexpr double WATCH_INTERVAL = 0.1;
    static constexpr int RESCUED_MISSES = 5;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        GameChange OnGamePlay;
    };
    static inline GameChange& OnGamePlay = engine::Context<State>().OnGamePlay;

    // Found when the popup is created.
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> choosePart;
    engine::Ref<engine::GameObject> unPausePart;
    engine::Ref<engine::GameObject> freePlayPart;
    engine::Ref<engine::GameObject> stages;
    engine::Ref<ScreenRelativePosition> demoButtonPosition;
    engine::Ref<ChooseStagePausePopup> choosePausePopup;
    engine::Ref<UIButtonClick> backButton;
    engine::Ref<UIBonusesButton> bonusesButton;
    engine::Ref<InfoPopup> infoPopup;
    engine::Ref<engine::GameObject> titleLabel;
    engine::Ref<engine::GameObject> demoTitleLabel;
    engine::Ref<engine::GameObject> cancelDemoButton;
    engine::Ref<SettingsPanel> settingsPanel;
    // "UIBackToPauseButton": back to the pause menu, offered only while a stage is paused.
    engine::Ref<engine::GameObject> backToPauseButton;

    int choosenStage = 0;
    glm::vec3 stagesPos = STAGES_POS_WITH_BONUS;
    bool isChooseDemoStage = false;
    // The reward asked for by the latest rewarded video.
    RewardKind rewardKind = RewardKind::Rescue;

    // The chart player of the application state.
    MidiPlayer* midiPlayer();

    // Opens at once, without the scale animation.
    void Show();
    // Closes with the base animation.
    void Hide();
    void ShowPart(VisiblePart part);
    // The part shown last (meaningful while the popup is open).
    VisiblePart CurrentPart() const { return currentPart; }

    void PauseGame();
    void UnPauseGame();
    void AskAboutRescue() override;
    // Opens the stage choice with `text` in the info popup in front of it.
    void ShowMessageOverStages(const std::string& text) override;
    // The rescue offer or its video is up: the lost stage waits for the player's answer.
    bool IsRescueOffered();
    // The player said no (the back key): the offer closes, any video's answer is ignored, and the
    // stage ends as lost with the end-of-stage popup.
    void DeclineRescue();
    void DisablePauseButton(bool value) override;

    void InitGame(int stage);
    void InitDemo(int stage);
    void RepeatLevel();
    void ChooseDemoStage();
    void CancelChooseDemoStage();

    void ChooseAudio(UIAudioBackgroundButton* audioButton);
    void StartPlaying();
    // The song buttons of the free-play chooser, in level order.
    std::vector<UIAudioBackgroundButton*> SongButtons() const;

    void ReturnToMainMenu();
    void ReturnToStageChoos();
    void ReturnToPause();

    void ShowRewardAd(RewardKind kind);
    void GetBonus();

    // What a rewarded video pays, also run for the events of RewardedAds.
    void BonusAdShowed();
    void RescueAdShowed();
    void RescueAdFailed();

    // The text the info popup shows for a song whose level is still locked.
    static std::string LockedSongText(int levelNumber);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void FindFields();
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);
    void OnStageStarting();
    engine::Routine PlayRoutine();
    engine::Routine RewardedButtonWatcher();
    void StartWatcher();
    void DemoStart();
    void ShowPauseButton(bool shown);
    void ShowBonusesButton(bool shown);
    // The rescue video has answered; true when the player had declined the rescue meanwhile.
    bool EndRescueVideo();
    void StopPanelAnimations();

    VisiblePart currentPart = VisiblePart::ChooseStage;
    bool rescueVideoShowing = false;
    bool rescueDeclined = false;  // the answer of the video under way no longer counts
    engine::Ref<MidiPlayer> player;
    std::vector<engine::RoutineHandle> watchers;
    engine::Subscription clicks;
    engine::Subscription stageStarting;
    engine::Subscription bonusAdShowed;
    engine::Subscription rescueAdShowed;
    engine::Subscription rescueAdFailed;
};
