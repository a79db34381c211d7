// AboutUsScene: the about page's hierarchy and texts.
#include "src/scenes/about_us_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "src/screens/ui_builders.h"
#include "src/screens/about_us_controller.h"

using engine::Color;
using engine::GameObject;
using UB = UIBuilders;

namespace {

constexpr glm::vec2 BOARD_SIZE{13.0f, 8.2f};
constexpr float TEXT_X = 1.55f;
constexpr float TEXT_WIDTH = 8.4f;

struct Paragraph {
    const char* text;
    const char* id;
    float y;
};

constexpr std::array<Paragraph, 3> PARAGRAPHS = {{
    {"Notes fall onto six drum pads: kick, snare, hi-hat, tom, crash and the computer pad. Tap each pad as "
     "its note lands to keep the crowd on its feet.",
     "about.text.1", 1.35f},
    {"Five venues, from a garage to an island club, each with its own song in five stages, at NORMAL or "
     "HARD. Or jam along to any song you have unlocked in free play.",
     "about.text.2", -0.2f},
    {"Songs, charts, sounds and pictures were made for this game by the Drumfall team.", "about.text.3", -1.55f},
}};

void BuildBoard(GameObject* canvas) {
    GameObject* board = UB::Picture("AboutUsPanel", canvas, {0.0f, -0.15f, 0.0f}, "sprites/about/panel", BOARD_SIZE);
    board->AddComponent<engine::RectTransform>()->size = BOARD_SIZE;

    UB::Picture("Logo", board, {-4.35f, 0.55f, -0.1f}, "sprites/splash/logo", {3.3f, 3.3f});
    UB::Label("Name", board, {-4.35f, -1.75f, -0.1f}, {"DRUMFALL", "game.name"}, 0.52f, UB::YELLOW);
    UB::Label("Title", board, {TEXT_X, 3.1f, -0.1f}, {"ABOUT THE GAME", "about.title"}, 0.56f, UB::YELLOW);
    UB::Picture("Divider", board, {TEXT_X, 2.5f, -0.1f}, "sprites/about/divider", {6.3f, 0.28f});
    for (size_t i = 0; i < PARAGRAPHS.size(); ++i) {
        engine::Text* text = UB::Label("Text" + std::to_string(i), board, {TEXT_X, PARAGRAPHS[i].y, -0.1f},
                                       {PARAGRAPHS[i].text, PARAGRAPHS[i].id}, 0.3f, UB::TEXT);
        text->gameObject()->AddComponent<engine::RectTransform>()->size = {TEXT_WIDTH, 1.4f};
    }
    UB::Label("Thanks", board, {TEXT_X, -2.5f, -0.1f}, {"Thanks for playing - see you on stage!", "about.thanks"}, 0.34f, UB::MAGENTA);
    UB::ActionButton("BackButton", board, {0.0f, -3.55f, -0.1f}, GUIModel::GuiActions::MenuBack, {"BACK", "common.back"}, true);
}

}  // namespace

void AboutUsScene::Build(engine::Scene& scene) {
    (void)scene;
    // The club after hours: the menu's room, dimmed behind the board.
    UB::MakeMenuRoom(Color{0.5f, 0.45f, 0.65f, 1.0f});

    // The controller looks the settings panel up when it is created.
    UB::MakeSettingsPanel();
    GameObject* root = GameObject::Create("AboutUs");
    BuildBoard(GameObject::Create("Canvas", root));
    root->AddComponent<AboutUsController>();
}
