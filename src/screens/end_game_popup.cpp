// EndGamePopup: filling and opening the summary, the button layout per result, the characters'
// entrance, and where each button leads.
#include "src/screens/end_game_popup.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "src/audio/audio_manager.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/ui_base_button.h"
#include "src/persistence/stage_object.h"
#include "src/scoring/bonuses_controller.h"
#include "src/scoring/score_controller.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/screens/settings_panel.h"
#include "src/localization/localized_string.h"

using engine::GameObject;
using engine::Log;
using Action = GUIModel::GuiActions;
using Scores = Constants::Scores;

namespace {

engine::Text* Label(GameObject* panel, const char* path) {
    GameObject* object = panel ? panel->Find(path) : nullptr;
    engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!text) Log::Error(Log::Cat("end-of-stage popup has no text at FullScreenPopup/", path));
    return text;
}

GameObject* Part(GameObject* panel, const char* path) {
    GameObject* object = panel ? panel->Find(path) : nullptr;
    if (!object) Log::Error(Log::Cat("end-of-stage popup has no FullScreenPopup/", path));
    return object;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetShown(const engine::Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

int EndGamePopup::RowStep(int rowCount) { return rowCount > 1 ? ROWS_SPAN / (rowCount - 1) : 0; }

void EndGamePopup::Awake() {
    yFinalPosition = DEPTH;
    PopupBase::Awake();
    FindFields();
    if (repeatButton) baseRepeatButtPos = repeatButton->transform.localPosition;
    if (stagesButton) baseStagesButtPos = stagesButton->transform.localPosition;
}

void EndGamePopup::FindFields() {
    GameObject* panel = FullScreenPopup();
    scorePoints = Label(panel, "Normal/Canvas/Score/Number");
    highScorePoints = Label(panel, "Normal/Canvas/HighScore/Number");
    perfectPoints = Label(panel, "Normal/Canvas/Perfect/Number");
    brilliantPoints = Label(panel, "Normal/Canvas/Brilliant/Number");
    goodPoints = Label(panel, "Normal/Canvas/Good/Number");
    missPoints = Label(panel, "Normal/Canvas/Miss/Number");
    combo = Label(panel, "Normal/Canvas/Combo/Number");
    bonusesName = Label(panel, "Normal/Canvas/Bonuses");
    bonuses = Label(panel, "Normal/Canvas/Bonuses/Number");
    levelBonus = Label(panel, "Normal/Canvas/LevelBonus/Number");
    passedTitle = Part(panel, "Normal/Title/Passed");
    failedTitle = Part(panel, "Normal/Title/Failed");
    choosePausePopup = engine::FindObjectOfType<ChooseStagePausePopup>();
    endEndPart = Part(panel, "EndEndGame");
    normalPart = Part(panel, "Normal");
    canvas = Part(panel, "Normal/Canvas");
    nextButton = Part(panel, "Normal/Back/Next");
    repeatButton = Part(panel, "Normal/Back/Repeat");
    stagesButton = Part(panel, "Normal/Back/ChooseStage");
    if (GameObject* characters = Part(panel, "Characters"))
        charactersAnimator = characters->GetComponent<engine::Animator>();
    settingsPanel = engine::FindObjectOfType<SettingsPanel>();
}

void EndGamePopup::Start() { LayOutRows(); }

void EndGamePopup::LayOutRows() {
    if (!canvas) return;
    const auto& rows = canvas->children();
    const int step = RowStep(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->transform.localPosition.y = static_cast<float>(FIRST_ROW_Y - step * static_cast<int>(i));
    }
}

void EndGamePopup::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void EndGamePopup::OnDisable() {
    PopupBase::OnDisable();
    clicks.Reset();
}

GameObject* EndGamePopup::Characters() { return charactersAnimator ? charactersAnimator->gameObject() : nullptr; }

void EndGamePopup::Show(int score, int highScore, const StageObject& stageObject) {
    if (GameObject* characters = Characters()) characters->SetActive(false);
    if (choosePausePopup && choosePausePopup->IsActive()) choosePausePopup->Hide();
    SetShown(normalPart, false);
    SetShown(endEndPart, false);
    SetShown(GameController::Instance()->IsGameFinish() ? endEndPart : normalPart, true);
    PopupBase::Show();
    // A bonus won for this stage is used up.
    BonusesController::ResetBonuses();
    if (OnGameEnd.HasSubscribers()) OnGameEnd.Invoke();

    SetShown(passedTitle, false);
    SetShown(failedTitle, false);
    if (GameController::Instance()->EndGameState() == EndGameStates::LOOSE) {
        SetShown(failedTitle, true);
        SetButtons(false);
        PlayEffect(loseSound);
    } else {
        SetShown(passedTitle, true);
        SetButtons(true);
        PlayEffect(winSound);
        StartRoutine(ShowCharacters(CHARACTERS_DELAY));
    }
    FillLabels(score, highScore, stageObject);
}

void EndGamePopup::FillLabels(int score, int highScore, const StageObject& stage) {
    const auto times = [](int count, int points) { return Log::Cat(count, " x ", points); };
    SetText(scorePoints, std::to_string(score));
    SetText(highScorePoints, std::to_string(highScore));
    SetText(perfectPoints, times(stage.PerfectCount, Scores::PERFECT_POINTS()));
    SetText(brilliantPoints, times(stage.BrilliantCount, Scores::BRILLIANT_POINTS()));
    SetText(goodPoints, times(stage.GoodCount, Scores::GOOD_POINTS()));
    SetText(missPoints, times(stage.MissesCount, Scores::MISS_POINTS()));
    // The combo points collected, less what the misses of miss streaks cost on top of their plain price.
    SetText(combo, std::to_string(stage.Combo + stage.ComboMisses * Scores::MISS_POINTS() * 2));
    const std::array<int, 2> bonus = stage.GetBonuses();
    SetText(bonusesName, bonus[1] == 1 ? LocalizedString("scores.no_miss_bonus", "no miss bonus").Text()
                                       : LocalizedString("scores.perfect_bonus", "perfect bonus").Text());
    SetText(bonuses, std::to_string(bonus[0]));
    SetText(levelBonus, std::to_string(stage.LevelBonus));
}

void EndGamePopup::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    AudioManager* audio = AudioManager::Instance();
    engine::AudioSource* effects = audio ? audio->GetAudioSource(AudioSourceNames::Effects) : nullptr;
    if (effects) effects->PlayOneShot(clip);
}

void EndGamePopup::Hide() { PopupBase::Hide(); }

void EndGamePopup::HideWithoutAnimation() {
    // Cancels an opening under way and the characters' entrance.
    StopAllRoutines();
    if (engine::SpriteRenderer* background = BackgroundSprite()) {
        background->color = engine::Color::CLEAR;
        background->gameObject()->SetActive(false);
    }
    if (GameObject* panel = FullScreenPopup()) panel->SetActive(false);
    SetIsActive(false);
    layer.Close();
}

void EndGamePopup::SetButtons(bool fourVisible) {
    if (fourVisible) {
        SetShown(nextButton, true);
        if (repeatButton) repeatButton->transform.localPosition = baseRepeatButtPos;
        if (stagesButton) stagesButton->transform.localPosition = baseStagesButtPos;
        return;
    }
    SetShown(nextButton, false);
    if (repeatButton && nextButton) repeatButton->transform.localPosition = nextButton->transform.localPosition;
    if (stagesButton) stagesButton->transform.localPosition.y = 0.0f;
}

engine::Routine EndGamePopup::ShowCharacters(float delay) {
    co_await engine::Seconds{delay};
    engine::Animator* animator = charactersAnimator.Get();
    if (!animator) co_return;
    animator->gameObject()->SetActive(true);
    animator->Play(CHARACTERS_STATE);
}

void EndGamePopup::NextStage() {
    GameController* controller = GameController::Instance();
    GameManager* manager = GameManager::Instance();
    const int stage = controller->CurrentStage();
    const int level = controller->CurrentLvl();
    if (stage == Constants::GameModel::STAGE_COUNT && level == Constants::GameModel::LEVEL_COUNT) {
        manager->LoadMainMenu();
        return;
    }
    if (stage == Constants::GameModel::STAGE_COUNT && manager->midiPlayer->ownSong) {
        // A player's own song has no next level: its stages again.
        BackToStages(true);
        return;
    }
    if (stage == Constants::GameModel::STAGE_COUNT) {
        // The next level's scene builds its own chart and opens on its stage chooser.
        manager->midiPlayer->ResetPlayer();
        ScoreController::ResetAll();
        controller->SetCurrentLvl(level + 1);
        controller->SetCurrentStage(1);
        manager->LoadLevel();
        return;
    }
    Hide();
    controller->SetCurrentStage(stage + 1);
    controller->StartGame();
}

void EndGamePopup::BackToStages(bool hide) {
    if (hide) HideWithoutAnimation();
    GameController::Instance()->ResetGame();
    if (!choosePausePopup) choosePausePopup = engine::FindObjectOfType<ChooseStagePausePopup>();
    if (!choosePausePopup) return;
    choosePausePopup->Show();
    choosePausePopup->ShowPart(ChooseStagePausePopup::VisiblePart::ChooseStage);
}

void EndGamePopup::BackToMainMenu() {
    GameController::Instance()->ResetGame();
    GameManager::Instance()->LoadMainMenu();
}

void EndGamePopup::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::NextStage:
            if (settingsPanel) settingsPanel->Hide();
            NextStage();
            break;
        case Action::BackToStages:
            if (settingsPanel) settingsPanel->Hide();
            BackToStages(true);
            break;
        case Action::MainMenu: BackToMainMenu(); break;
        case Action::RepeatLevel:
            // The stage chooser answers the same click by restarting the stage.
            if (settingsPanel) settingsPanel->Hide();
            Hide();
            break;
        case Action::EndGameNext:
            if (settingsPanel) settingsPanel->Hide();
            SetShown(endEndPart, false);
            SetShown(normalPart, true);
            break;
        default: break;
    }
}
