// MoreAppsScene: the more-apps screen's hierarchy, its fallback apps and the item template.
#include "src/scenes/more_apps_scene.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/camera.h"
#include "engine/render/clip_rect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/templates.h"
#include "src/moreapps/catalogue_config.h"
#include "src/moreapps/default_apps.h"
#include "src/moreapps/more_apps_arc_horizontal_list.h"
#include "src/moreapps/more_apps_button.h"
#include "src/moreapps/more_apps_gui.h"
#include "src/moreapps/more_apps_item.h"
#include "src/screens/ui_builders.h"

using engine::Color;
using engine::GameObject;
using UB = UIBuilders;

namespace {

constexpr glm::vec2 ICON_SIZE{2.6f, 2.6f};
// The carousel's band: high enough for the centre item at its largest with its name below.
constexpr float LIST_Y = 0.1f;
constexpr float LIST_HEIGHT = 6.2f;

struct FallbackApp {
    const char* name;
    const char* url;
    const char* icon;
};

constexpr std::array<FallbackApp, 3> FALLBACK_APPS = {{
    {"Pianofall", "https://play.google.com/store/apps/details?id=com.drumfall.pianofall", "sprites/moreapps/pianofall"},
    {"Stringfall", "https://play.google.com/store/apps/details?id=com.drumfall.stringfall",
     "sprites/moreapps/stringfall"},
    {"Beat Lab", "https://play.google.com/store/apps/details?id=com.drumfall.beatlab", "sprites/moreapps/beatlab"},
}};

void AddGestures(GameObject* object, glm::vec2 size) {
    object->AddComponent<engine::BoxCollider2D>()->size = size;
    object->AddComponent<engine::PressGesture>();
    object->AddComponent<engine::ReleaseGesture>();
    object->AddComponent<engine::PanGesture>();
}

void BuildCarousel(GameObject* root, float width) {
    GameObject* listObject = GameObject::Create("List", root);
    listObject->transform.localPosition = {0.0f, LIST_Y, 0.0f};
    AddGestures(listObject, {width, LIST_HEIGHT});
    listObject->AddComponent<engine::ClipRect>()->size = {width, LIST_HEIGHT};
    GameObject::Create("Container", listObject);
    auto* list = listObject->AddComponent<MoreAppsArcHorizontalList>();
    list->arcListStyle = ArcListStyle::BOT;
    list->centerIconYPosition = 0.3f;
}

void FillDefaultApps(GameObject* root) {
    auto* defaults = root->AddComponent<DefaultApps>();
    for (const FallbackApp& app : FALLBACK_APPS) {
        defaults->Apps.emplace_back(app.name, app.url, engine::Sprite::Load(app.icon));
    }
}

}  // namespace

void MoreAppsScene::DefineOptions(engine::Options& options) { CatalogueConfig::DefineOptions(options); }

void MoreAppsScene::Register(const engine::Options& options) {
    CatalogueConfig::Configure(options);
    engine::SceneManager::Register(NAME, BUILD_INDEX, Build);
    engine::Templates::Register(MoreAppsGUI::ITEM_TEMPLATE, BuildItem);
}

void MoreAppsScene::BuildItem(GameObject& root) {
    GameObject* app = GameObject::Create("App", &root);
    GameObject* icon = UB::Picture("Icon", app, {0.0f, 0.35f, 0.0f}, "sprites/moreapps/placeholder", ICON_SIZE);
    AddGestures(icon, ICON_SIZE);
    icon->AddComponent<MoreAppsButton>();
    // The glow sits just behind the icon.
    UB::Picture("Light", icon, {0.0f, 0.0f, 0.05f}, "sprites/moreapps/glow", {3.7f, 3.7f});
    GameObject* name = GameObject::Create("AppName", app);
    UB::Label("Text", name, {0.0f, -1.45f, 0.0f}, "", 0.42f, UB::TEXT);
    root.AddComponent<MoreAppsItem>();
}

void MoreAppsScene::Build(engine::Scene& scene) {
    (void)scene;
    UB::MakeMenuRoom(Color{0.45f, 0.4f, 0.6f, 1.0f});
    // The carousel spans the view: the designed 16:9 width, or more in a wider window.
    const float width = std::max(17.8f, 10.0f * engine::Camera::MainView().aspect());

    // The screen finds the settings panel when it is created.
    UB::MakeSettingsPanel();
    GameObject* root = GameObject::Create("MoreApps");
    GameObject* canvas = GameObject::Create("Canvas", root);
    UB::Label("Title", canvas, {0.0f, 3.95f, -0.1f}, {"MORE GAMES", "menu.more_games"}, 0.62f, UB::YELLOW);
    UB::Label("Hint", canvas, {0.0f, 3.3f, -0.1f}, {"Swipe to browse, tap a game to open its store page", "moreapps.hint"}, 0.28f,
              UB::TEXT);
    BuildCarousel(root, width);
    UB::ActionButton("BackButton", canvas, {0.0f, -3.95f, -0.1f}, GUIModel::GuiActions::MenuBack, {"BACK", "common.back"}, true);
    FillDefaultApps(root);
    root->AddComponent<MoreAppsGUI>();
}
