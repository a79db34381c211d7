// ScoresScene: the scores page's hierarchy and art.
//
// Index: selector buttons, the board (rows, table), the left column, Build.
#include "src/scenes/scores_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "src/input/ui_button_click.h"
#include "src/localization/localized_text.h"
#include "src/screens/ui_builders.h"
#include "src/screens/scores_scene_controller.h"
#include "src/screens/ui_scores_scene_button.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using UB = UIBuilders;
using Action = GUIModel::GuiActions;
using Part = UIScoresSceneButton::PanelPart;

namespace {


// The board, in its own units before the controller scales it to the view.
constexpr glm::vec2 BOARD_SIZE{8.0f, 7.8f};
constexpr float BOARD_MARGIN = 0.3f;

// The left column's centre, from the left edge of the view.
constexpr float COLUMN_CENTER = 2.95f;

// The board's content stands in front of it; the pills and stripes go half-way back, between the
// board and the labels.
constexpr float CONTENT_Z = -0.1f;
constexpr float UNDERLAY_Z = 0.05f;

// --- selector buttons ---------------------------------------------------------------------------

// A selector: its label on its own object (the button colours it), over a soft pill.
UIScoresSceneButton* Selector(const std::string& name, GameObject* row, glm::vec3 position, Part part,
                              const UB::Words& caption, glm::vec2 size, float fontSize) {
    GameObject* object = UB::ButtonObject(name, row, position, nullptr, size);
    auto* label = object->AddComponent<engine::Text>();
    label->text = caption.text;
    if (!caption.id.empty()) object->AddComponent<LocalizedText>()->resourceId = caption.id;
    label->fontSize = fontSize;
    auto* outline = object->AddComponent<engine::Outline>();
    outline->effectDistance = glm::vec2(fontSize * 0.1f);
    UB::Picture("Back", object, {0.0f, 0.0f, UNDERLAY_Z}, "sprites/scores/selector", size);
    auto* button = object->AddComponent<UIScoresSceneButton>();
    button->panelPart = part;
    return button;
}

// --- the board ----------------------------------------------------------------------------------

void BuildRows(GameObject* board) {
    GameObject* difficulty = GameObject::Create("Difficulty", board);
    difficulty->transform.localPosition = {0.0f, 3.15f, CONTENT_Z};
    Selector("Normal", difficulty, {-1.6f, 0.0f, 0.0f}, Part::Difficulty, {"NORMAL", "common.normal"}, {2.8f, 0.72f}, 0.4f);
    Selector("Hard", difficulty, {1.6f, 0.0f, 0.0f}, Part::Difficulty, {"HARD", "common.hard"}, {2.8f, 0.72f}, 0.4f);

    GameObject* levels = GameObject::Create("Levels", board);
    levels->transform.localPosition = {0.0f, 2.3f, CONTENT_Z};
    for (int level = 1; level <= 5; ++level) {
        // "LevelBtn" is eight letters: the digit is the ninth character, where the button reads it.
        Selector("LevelBtn" + std::to_string(level), levels, {-2.84f + 1.42f * static_cast<float>(level - 1), 0.0f, 0.0f},
                 Part::Levels, "", {1.36f, 0.62f}, 0.22f);
    }

    // The caption stands beside the row, not in it: the row holds only its five buttons.
    UB::Label("StageCaption", board, {-3.55f, 1.5f, CONTENT_Z}, {"STAGE", "common.stage"}, 0.3f, UB::CYAN, TextAnchor::MiddleLeft);
    GameObject* stages = GameObject::Create("Stages", board);
    stages->transform.localPosition = {0.0f, 1.5f, CONTENT_Z};
    for (int stage = 1; stage <= 5; ++stage) {
        Selector(std::to_string(stage), stages, {-1.4f + 1.15f * static_cast<float>(stage - 1), 0.0f, 0.0f},
                 Part::Stage, std::to_string(stage), {0.9f, 0.62f}, 0.34f);
    }

    UB::Picture("Divider", board, {0.0f, 0.93f, CONTENT_Z}, "sprites/scores/divider", {7.4f, 0.24f});
}

constexpr float CAPTION_X = -3.5f;
constexpr float NUMBER_X = 0.9f;
constexpr float SUM_X = 3.5f;
constexpr float ROW_STEP = 0.5f;
constexpr float FIRST_ROW_Y = 0.42f;
constexpr float TABLE_FONT = 0.3f;

float RowY(int row) { return FIRST_ROW_Y - ROW_STEP * static_cast<float>(row); }

// One line of the table: its caption, its number and, for the kinds of hit, the product.
GameObject* TableRow(GameObject* table, const char* name, int row, const UB::Words& caption, bool withSum,
                     Color numberColor = UB::TEXT) {
    GameObject* line = GameObject::Create(name, table);
    line->transform.localPosition = {0.0f, RowY(row), 0.0f};
    UB::Label("Caption", line, {CAPTION_X, 0.0f, 0.0f}, caption, TABLE_FONT, UB::CYAN, TextAnchor::MiddleLeft);
    UB::Label("Number", line, {NUMBER_X, 0.0f, 0.0f}, "0", TABLE_FONT, numberColor, TextAnchor::MiddleRight);
    if (withSum) UB::Label("Sum", line, {SUM_X, 0.0f, 0.0f}, "0", TABLE_FONT, UB::YELLOW, TextAnchor::MiddleRight);
    return line;
}

void BuildTable(GameObject* board) {
    GameObject* view = GameObject::Create("ScoresView", board);
    view->transform.localPosition = {0.0f, 0.0f, CONTENT_Z};
    GameObject* table = GameObject::Create("ScoresPart", view);
    for (int row = 0; row < 8; row += 2) {
        UB::Picture("Stripe" + std::to_string(row), table, {0.0f, RowY(row), UNDERLAY_Z}, "sprites/scores/row",
                    {7.5f, 0.48f});
    }
    TableRow(table, "HighScore", 0, {"HIGH SCORE", "scores.high_score"}, false, UB::YELLOW);
    TableRow(table, "Perfect", 1, {"PERFECT", "scores.perfect"}, true);
    TableRow(table, "Brilliant", 2, {"BRILLIANT", "scores.brilliant"}, true);
    TableRow(table, "Good", 3, {"GOOD", "scores.good"}, true);
    TableRow(table, "Miss", 4, {"MISS", "scores.miss"}, true);
    TableRow(table, "ComboMistakes", 5, {"COMBO", "scores.combo"}, false);
    // The bonus row's caption is the row's own text: the controller writes the bonus's name there.
    engine::Text* bonus =
        UB::Label("Bonus", table, {CAPTION_X, RowY(6), 0.0f}, {"no miss bonus", "scores.no_miss_bonus"}, TABLE_FONT, UB::MAGENTA,
                  TextAnchor::MiddleLeft);
    UB::Label("Number", bonus->gameObject(), {NUMBER_X - CAPTION_X, 0.0f, 0.0f}, "0", TABLE_FONT, UB::TEXT,
              TextAnchor::MiddleRight);
    TableRow(table, "LvlBonus", 7, {"LEVEL BONUS", "scores.level_bonus"}, false);
}

void BuildBoard(GameObject* canvas) {
    GameObject* board = UB::Picture("Panel", canvas, {0.0f, 0.0f, 0.0f}, "sprites/scores/panel", BOARD_SIZE);
    board->AddComponent<engine::RectTransform>()->size = BOARD_SIZE;
    // The board's own touch area keeps taps between its buttons off whatever lies behind.
    board->AddComponent<engine::BoxCollider2D>()->size = BOARD_SIZE;
    UB::PlaceOnScreen(board, HorizontalEdge::CENTER, VerticalEdge::RIGHT, 0.0f, BOARD_MARGIN);
    BuildRows(board);
    BuildTable(board);
}

// --- the left column ----------------------------------------------------------------------------

void BuildTotal(GameObject* canvas) {
    GameObject* total = UB::Picture("MainScore", canvas, {0.0f, 0.0f, 0.0f}, "sprites/scores/total_plate", {5.2f, 1.5f});
    UB::Label("Text", total, {0.0f, 0.03f, 0.0f}, {"TOTAL SCORE: ", "scores.total"}, 0.34f, UB::YELLOW);
    UB::PlaceOnScreen(total, HorizontalEdge::TOP, VerticalEdge::LEFT, 1.7f, COLUMN_CENTER - 2.6f);
}

constexpr float SERVICES_Y = -1.45f;
constexpr float SERVICES_STEP = 2.0f;
constexpr glm::vec2 ICON_SIZE{1.1f, 1.1f};

// A round game-services button with its caption under it at `captionPath`.
void ServiceButton(GameObject* root, const char* name, int slot, const char* sprite, Action action,
                   const UB::Words& caption, bool captionInCanvas) {
    GameObject* object = UB::ButtonObject(name, root, {0.0f, SERVICES_Y, 0.0f}, sprite, ICON_SIZE);
    GameObject* holder = captionInCanvas ? GameObject::Create("Canvas", object) : object;
    UB::Label(captionInCanvas ? "Text" : "Caption", holder, {0.0f, -0.8f, 0.0f}, caption, 0.19f);
    object->AddComponent<UIButtonClick>()->buttonClickAction = action;
    const float left = COLUMN_CENTER + SERVICES_STEP * static_cast<float>(slot - 1) - ICON_SIZE.x * 0.5f;
    UB::PlaceOnScreen(object, HorizontalEdge::CENTER, VerticalEdge::LEFT, SERVICES_Y, left);
}

void BuildColumn(GameObject* root) {
    ServiceButton(root, "UILeaderboardButton", 0, "sprites/scores/icon_leaderboard", Action::Leaderboard,
                  {"LEADERBOARD", "scores.leaderboard"}, false);
    ServiceButton(root, "UIAchievementsButton", 1, "sprites/scores/icon_achievements", Action::Achievements,
                  {"ACHIEVEMENTS", "scores.achievements"}, false);
    // The controller writes "Log In" or "Log Out" here once it starts.
    ServiceButton(root, "UIGameServicesButton", 2, "sprites/scores/icon_sign_in", Action::GameServices,
                  {"Log In", "scores.log_in"},
                  true);

    // The trophy and the back button keep to the column's centre (no renderer: the pivot is placed).
    GameObject* column = GameObject::Create("Column", root);
    UB::Picture("Trophy", column, {0.0f, 0.5f, 0.0f}, "sprites/scores/trophy", {2.3f, 2.3f});
    UB::ActionButton("BackButton", column, {0.0f, -3.7f, 0.0f}, Action::MenuBack, {"BACK", "common.back"}, true);
    UB::PlaceOnScreen(column, HorizontalEdge::CENTER, VerticalEdge::LEFT, 0.0f, COLUMN_CENTER);
}

}  // namespace

void ScoresScene::Build(engine::Scene& scene) {
    (void)scene;
    // The club between sets: the menu's room, dimmed behind the board.
    UB::MakeMenuRoom(Color{0.45f, 0.42f, 0.62f, 1.0f});

    // Built before the controller, which finds both by type when it is created.
    UB::MakeSettingsPanel();
    UB::MakeInfoPopup(nullptr, Action::CloseInfoScores);

    GameObject* root = GameObject::Create("ScoresScene");
    BuildBoard(GameObject::Create("CanvasScores", root));
    BuildTotal(root->Find("CanvasScores"));
    BuildColumn(root);
    root->AddComponent<ScoresSceneController>();
}
