// ScoresSceneController: runs the scores scene. At the top the total of every stage's best score in
// both difficulties; three rows of selector buttons (difficulty, level, stage) choose which saved
// record the table shows: the best score, the perfect, brilliant, good and missed hits with their
// points and products, the combo points, the bonus and the level bonus, all at the chosen
// difficulty's point values. Picking a difficulty sets the game's own, so the menu's quick play
// runs on it afterwards. Three buttons open the game services' leaderboard and achievements screens and
// sign the player in or out; signed out, the two screens are replaced by a hint in the info popup.
// The back key closes the settings panel when it is open and otherwise returns to the main menu.
// On a keyboard and a gamepad the selectors, like every button, are reached through the focus.
//
// Paths looked up at creation, from the controller's object:
//   "CanvasScores/Panel" (with a ScreenRelativePosition and a RectTransform giving its width),
//   ".../Panel/Difficulty", ".../Panel/Stages", ".../Panel/Levels" (the selector rows),
//   ".../Panel/ScoresView/ScoresPart" (the table: "HighScore/Number", "Perfect/Number",
//   "Perfect/Sum" and the same for Brilliant, Good and Miss, "ComboMistakes/Number",
//   "LvlBonus/Number", "Bonus" with its "Number"), "CanvasScores/MainScore" (its first text is the
//   total's caption) and "UIGameServicesButton/Canvas/Text" (the sign-in button's label).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/input/layer.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/text.h"
#include "src/persistence/stage_object.h"
#include "src/screens/info_popup.h"
#include "src/screens/screen_relative_position.h"
#include "src/screens/settings_panel.h"

class UIBaseButton;
class UIScoresSceneButton;
struct EventArgs;

class ScoresSceneController : public engine::Component {
public:
    // The screen as a layer: the back key reaches it when nothing is open over it.
    engine::Layer layer;
    static constexpr const char* LOG_IN = "Log In";
    static constexpr const char* LOG_OUT = "Log Out";
    // The combo row counts each miss combo three times its miss points.
    static constexpr int COMBO_MISSES_FACTOR = 3;
    // The panel takes this much more than half the view's width.
    static constexpr float PANEL_WIDTH_FACTOR = 1.1f;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> difficultyPart;
    engine::Ref<engine::GameObject> stagePart;
    engine::Ref<engine::GameObject> levelsPart;
    engine::Ref<engine::GameObject> scoresPart;
    engine::Ref<engine::Text> highScoreText;
    engine::Ref<engine::Text> perfectText, brilliantText, goodText, missText;
    engine::Ref<engine::Text> perfSumText, brilSumText, goodSumText, missSumText;
    engine::Ref<engine::Text> comboMissText;
    engine::Ref<engine::Text> lvlBonusText;
    engine::Ref<engine::Text> bonusesNameText;
    engine::Ref<engine::Text> bonusesText;
    engine::Ref<engine::Text> gameServicesText;
    engine::Ref<engine::GameObject> mainScore;
    engine::Ref<engine::Text> mainScoreText;
    std::string baseScoreText;
    StageObject stageObject;
    int level = 1;
    int stage = 1;
    engine::Ref<InfoPopup> infoPopup;
    engine::Ref<SettingsPanel> settingsPanel;

    // A selector button was pressed: select the row's value and show its record.
    void ScoresButtonClick(UIScoresSceneButton* button);
    // Deselects every selector button of `choosedPart` except `button`.
    void CheckButtons(UIScoresSceneButton* button, engine::Transform* choosedPart);
    // Fills the table from the record of (level, stage) at the current difficulty.
    void ShowScores();
    // Scales the panel to the view's width, keeping its margins to the screen edge in proportion.
    void SetScale();
    void ShowLeaderboard();
    void ShowAchievements();
    // Tells a signed-out player what signing in would show.
    void ShowInfo(const std::string& info);
    void BackAction();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);
    void ToggleSignIn();
    void SelectByChildOrder(engine::GameObject* row, int index);
    void ShowTotal();
    engine::Text* TableText(const char* path);

    // The panel's margins as laid out, so a later rescale does not compound them.
    float baseHorizontalMargin = 0.0f;
    float baseVerticalMargin = 0.0f;
    bool marginsKept = false;
    float scaledForAspect = 0.0f;
    engine::Subscription clicks;
};
