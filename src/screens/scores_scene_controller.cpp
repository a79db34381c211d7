// ScoresSceneController: scene start, the selector rows, the table and the game-services buttons.
#include "src/screens/scores_scene_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/rect_transform.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/current_save_game.h"
#include "src/input/name_digit.h"
#include "src/input/ui_base_button.h"
#include "src/localization/localized_string.h"
#include "src/persistence/game_platform.h"
#include "src/screens/focus_navigator.h"
#include "src/screens/ui_scores_scene_button.h"

using engine::GameObject;
using engine::Log;
using Action = GUIModel::GuiActions;
using Part = UIScoresSceneButton::PanelPart;
using Scores = Constants::Scores;

namespace {

constexpr const char* PANEL_PATH = "CanvasScores/Panel";
constexpr const char* TABLE_PATH = "CanvasScores/Panel/ScoresView/ScoresPart";
constexpr const char* SIGN_IN_LABEL_PATH = "UIGameServicesButton/Canvas/Text";
// The view above and below the panel that its height keeps free at any width.
constexpr float VIEW_HEIGHT_FILLED = 0.94f;

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* target = label.Get()) target->text = text;
}

std::string LogInText() { return LocalizedString("scores.log_in", ScoresSceneController::LOG_IN).Text(); }
std::string LogOutText() { return LocalizedString("scores.log_out", ScoresSceneController::LOG_OUT).Text(); }

// "points = count x points", the product row of one kind of hit.
// "× 3 = 480": the points of one hit, times the count shown beside it, and what they make.
std::string Product(int count, int points) {
    return LocalizedString::Sentence("scores.product", "\u00d7 {0} = {1}",
                                     {std::to_string(points), std::to_string(count * points)});
}

}  // namespace

// --- creation -----------------------------------------------------------------------------------

void ScoresSceneController::Awake() {
    GameObject* root = gameObject();
    auto required = [root](const std::string& path) {
        GameObject* found = root->Find(path);
        if (!found) Log::Error(Log::Cat("scores scene '", root->name, "' has no ", path));
        return found;
    };
    panel = required(PANEL_PATH);
    difficultyPart = required(std::string(PANEL_PATH) + "/Difficulty");
    stagePart = required(std::string(PANEL_PATH) + "/Stages");
    levelsPart = required(std::string(PANEL_PATH) + "/Levels");
    scoresPart = required(TABLE_PATH);

    highScoreText = TableText("HighScore/Number");
    perfectText = TableText("Perfect/Number");
    brilliantText = TableText("Brilliant/Number");
    goodText = TableText("Good/Number");
    missText = TableText("Miss/Number");
    perfSumText = TableText("Perfect/Sum");
    brilSumText = TableText("Brilliant/Sum");
    goodSumText = TableText("Good/Sum");
    missSumText = TableText("Miss/Sum");
    comboMissText = TableText("ComboMistakes/Number");
    lvlBonusText = TableText("LvlBonus/Number");
    bonusesNameText = TableText("Bonus");
    bonusesText = TableText("Bonus/Number");

    if (GameObject* label = required(SIGN_IN_LABEL_PATH)) gameServicesText = label->GetComponent<engine::Text>();
    mainScore = required("CanvasScores/MainScore");
    if (GameObject* total = mainScore.Get()) mainScoreText = total->GetComponentInChildren<engine::Text>(true);
    if (engine::Text* total = mainScoreText.Get()) baseScoreText = total->text;

    infoPopup = engine::FindObjectOfType<InfoPopup>();
    settingsPanel = engine::FindObjectOfType<SettingsPanel>();
}

engine::Text* ScoresSceneController::TableText(const char* path) {
    GameObject* table = scoresPart.Get();
    GameObject* object = table ? table->Find(path) : nullptr;
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!label) Log::Error(Log::Cat("scores table has no text at ", path));
    return label;
}

void ScoresSceneController::OnEnable() {
    layer.Open(gameObject(), engine::LayerKind::Screen);
    FocusNavigator::Ensure();
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void ScoresSceneController::OnDisable() {
    layer.Close();
    clicks.Reset();
}

void ScoresSceneController::Start() {
    SetText(gameServicesText, GamePlatform::IsLogged() ? LogOutText() : LogInText());
    ShowTotal();

    GameController* controller = GameController::Instance();
    if (controller) controller->SetLevelDifficulty(LevelsDifficulty::NORMAL);
    SaveGame* save = CurrentSaveGame();
    level = save ? save->GetLastUnlockedLevel() : 1;
    // Every level's first stage is open in a readable save; 1 also covers one that is not.
    stage = std::max(1, save ? save->GetLastUnlockedStage(level) : 1);

    SelectByChildOrder(difficultyPart.Get(), 0);
    SelectByChildOrder(levelsPart.Get(), level - 1);
    SelectByChildOrder(stagePart.Get(), stage - 1);
    SetScale();
    ShowScores();
}

void ScoresSceneController::ShowTotal() {
    SaveGame* save = CurrentSaveGame();
    long long total = 0;
    if (save) {
        // The sum of both lists; the records store ints, the total may pass one.
        total = static_cast<long long>(save->GetScoreFromList(save->normalLevelsValues)) +
                save->GetScoreFromList(save->hardLevelsValues);
    }
    SetText(mainScoreText, baseScoreText + std::to_string(total));
}

void ScoresSceneController::SelectByChildOrder(GameObject* row, int index) {
    if (!row || index < 0 || index >= static_cast<int>(row->children().size())) return;
    GameObject* child = row->children()[static_cast<size_t>(index)].get();
    auto* button = child->GetComponent<UIScoresSceneButton>();
    if (!button) return;
    button->EnableButton();
    CheckButtons(button, &row->transform);
}

// --- the rows -----------------------------------------------------------------------------------

void ScoresSceneController::CheckButtons(UIScoresSceneButton* button, engine::Transform* choosedPart) {
    if (!choosedPart) return;
    for (const auto& child : choosedPart->gameObject()->children()) {
        auto* other = child->GetComponent<UIScoresSceneButton>();
        if (other && other != button) other->DisableButton();
    }
}

void ScoresSceneController::ScoresButtonClick(UIScoresSceneButton* button) {
    if (!button) return;
    const std::string& name = button->gameObject()->name;
    switch (button->panelPart) {
        case Part::Levels:
            if (levelsPart) CheckButtons(button, &levelsPart->transform);
            level = NameDigit(name, UIScoresSceneButton::LEVEL_DIGIT_POSITION);
            break;
        case Part::Stage:
            if (stagePart) CheckButtons(button, &stagePart->transform);
            stage = NameDigit(name, 0);
            break;
        case Part::Difficulty:
            if (difficultyPart) CheckButtons(button, &difficultyPart->transform);
            if (GameController* controller = GameController::Instance()) {
                controller->SetLevelDifficulty(name == "Normal" ? LevelsDifficulty::NORMAL : LevelsDifficulty::HARD);
            }
            break;
    }
    ShowScores();
}

// --- the table ----------------------------------------------------------------------------------

void ScoresSceneController::ShowScores() {
    SaveGame* save = CurrentSaveGame();
    // A number the scene got wrong shows an empty record rather than another stage's.
    const bool known = level >= 1 && level <= Constants::GameModel::LEVEL_COUNT && stage >= 1 &&
                       stage <= Constants::GameModel::STAGE_COUNT;
    stageObject = save && known ? save->GetStageObject(level, stage) : StageObject();
    const StageObject& s = stageObject;

    SetText(highScoreText, std::to_string(s.HighScore));
    SetText(perfectText, std::to_string(s.PerfectCount));
    SetText(brilliantText, std::to_string(s.BrilliantCount));
    SetText(goodText, std::to_string(s.GoodCount));
    SetText(missText, std::to_string(s.MissesCount));
    SetText(perfSumText, Product(s.PerfectCount, Scores::PERFECT_POINTS()));
    SetText(brilSumText, Product(s.BrilliantCount, Scores::BRILLIANT_POINTS()));
    SetText(goodSumText, Product(s.GoodCount, Scores::GOOD_POINTS()));
    SetText(missSumText, Product(s.MissesCount, Scores::MISS_POINTS()));
    SetText(comboMissText, std::to_string(s.Combo + s.ComboMisses * Scores::MISS_POINTS() * COMBO_MISSES_FACTOR));
    if (s.AllPerfectBonus != 0) {
        SetText(bonusesNameText, LocalizedString("scores.perfect_bonus", "perfect bonus").Text());
        SetText(bonusesText, std::to_string(s.AllPerfectBonus));
    } else {
        SetText(bonusesNameText, LocalizedString("scores.no_miss_bonus", "no miss bonus").Text());
        SetText(bonusesText, std::to_string(s.NoMissesBonus));
    }
    SetText(lvlBonusText, std::to_string(s.LevelBonus));
}

void ScoresSceneController::SetScale() {
    GameObject* target = panel.Get();
    if (!target) return;
    auto* rect = target->GetComponent<engine::RectTransform>();
    GameObject* canvas = target->transform.parent() ? target->transform.parent()->gameObject() : nullptr;
    const float canvasScale = canvas ? canvas->transform.localScale.x : 1.0f;
    if (!rect || rect->size.x <= 0.0f || rect->size.y <= 0.0f || canvasScale <= 0.0f) return;

    const engine::CameraView view = engine::Camera::MainView();
    const float halfWidth = view.orthographicSize * view.aspect();
    float s = halfWidth / (rect->size.x * canvasScale) * PANEL_WIDTH_FACTOR;
    // On a wide screen the width alone would push the table out of the view at the top and bottom.
    const float fitHeight = 2.0f * view.orthographicSize * VIEW_HEIGHT_FILLED / (rect->size.y * canvasScale);
    s = std::min(s, fitHeight);
    target->transform.localScale = glm::vec3(s);
    scaledForAspect = view.aspect();

    auto* place = target->GetComponent<ScreenRelativePosition>();
    if (!place) return;
    if (!marginsKept) {
        baseHorizontalMargin = place->horizontalMargin;
        baseVerticalMargin = place->verticalMargin;
        marginsKept = true;
    }
    place->horizontalMargin = baseHorizontalMargin * s;
    place->verticalMargin = baseVerticalMargin * s;
}

// --- buttons and keys ---------------------------------------------------------------------------

void ScoresSceneController::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::Leaderboard: ShowLeaderboard(); break;
        case Action::Achievements: ShowAchievements(); break;
        case Action::GameServices: ToggleSignIn(); break;
        case Action::CloseInfoScores:
            if (InfoPopup* popup = infoPopup.Get()) popup->Hide();
            break;
        // The page's own back button, for a touch screen without a back key.
        case Action::MenuBack: BackAction(); break;
        default: return;
    }
    if (GameController* controller = GameController::Instance()) controller->PlayButtonSound();
}

void ScoresSceneController::ShowLeaderboard() {
    if (GamePlatform::IsLogged()) {
        GamePlatform::ShowLeaderboardUI();
    } else {
        ShowInfo(LocalizedString("scores.info.leaderboard", "leaderboard").Text());
    }
}

void ScoresSceneController::ShowAchievements() {
    if (GamePlatform::IsLogged()) {
        GamePlatform::ShowAchievementsUI();
    } else {
        ShowInfo(LocalizedString("scores.info.achievements", "achievements").Text());
    }
}

void ScoresSceneController::ToggleSignIn() {
    if (GamePlatform::IsLogged()) {
        GamePlatform::LogOut();
        SetText(gameServicesText, LogInText());
        return;
    }
    // The answer may come after the scene is gone; the weak label then resolves to nothing.
    GamePlatform::LogIn([label = gameServicesText, text = LogOutText()] { SetText(label, text); });
}

void ScoresSceneController::ShowInfo(const std::string& info) {
    InfoPopup* popup = infoPopup.Get();
    if (!popup) return;
    popup->SetInfo(InfoPopup::VisiblePart::INFO, LocalizedString("scores.info.to_show", "to show ").Text() + info +
                                                     LocalizedString("scores.info.log_in", " log in").Text());
    popup->Show();
}

void ScoresSceneController::Update() {
    // A resized window gets the panel scaled to its new width.
    if (engine::Camera::MainView().aspect() != scaledForAspect) SetScale();
    if (layer.BackPressed()) BackAction();
}

void ScoresSceneController::BackAction() {
    if (SettingsPanel* panelOpen = settingsPanel.Get(); panelOpen && panelOpen->IsActive()) {
        panelOpen->Hide();
        return;
    }
    if (GameManager* manager = GameManager::Instance()) manager->LoadMainMenu();
}
