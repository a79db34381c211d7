// MainMenuScene: the menu's hierarchy, art and animations.
//
// Index: pieces, show (lights, lasers, crowd, smoke, title), the three parts, the play button,
// the popups, the intro, Build.
//
// Depths (everything draws at sorting order 0, so depth layers it): backdrop 10, light beams 8,
// lasers 7 (both under "Beams"), title 5, crowd 3 with the smoke between its two rows, the menu
// at 0, the popups at -50, the settings panel at -80 and the fader at -95.
#include "src/scenes/main_menu_scene.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/rect_transform.h"
#include "engine/render/soft_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/animation.h"
#include "src/audio/audio_manager.h"
#include "src/core/independent_time.h"
#include "src/input/ui_button_click.h"
#include "src/input/ui_external_ad_buton.h"
#include "src/input/ui_level_button.h"
#include "src/input/ui_play_button.h"
#include "src/screens/ui_builders.h"
#include "src/screens/backdrop_fitter.h"
#include "src/screens/exit_popup.h"
#include "src/screens/main_menu_controller.h"
#include "src/screens/main_menu_shows_manager.h"
#include "src/screens/rate_us_popup.h"
#include "src/screens/screen_fader.h"
#include "src/songs/songs_scene.h"
#include "src/stages/main_menu_crowd_animation.h"
#include "src/stages/main_menu_lasers_controller.h"
#include "src/stages/main_menu_lights_controller.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::KeyInterpolation;
using engine::WrapMode;
using UB = UIBuilders;
using Action = GUIModel::GuiActions;

namespace {

// The width the backdrop was drawn for; wider screens stretch it and the show pieces with it.
constexpr float ART_WIDTH = 17.8f;
constexpr float VIEW_HEIGHT = 10.0f;

// Where the menu's parts and the play button rest once the intro is over.
constexpr glm::vec3 MENU_POSITION{-2.4f, -0.1f, 0.0f};
constexpr glm::vec3 PLAY_POSITION{5.7f, -0.3f, 0.0f};
constexpr glm::vec3 TITLE_POSITION{0.0f, 3.95f, 5.0f};

// The colours of the five light cones, left to right, and how strongly they show.
constexpr std::array<Color, 5> LIGHT_TINTS = {UB::MAGENTA, UB::CYAN, UB::YELLOW, UB::CYAN, UB::MAGENTA};
constexpr float LIGHT_ALPHA = 0.4f;

std::string LightName(int index) { return index == 0 ? "LightContainer" : "LightContainer" + std::to_string(index); }

// --- pieces -------------------------------------------------------------------------------------

void SetColor(GameObject* object, Color color) { object->GetComponent<engine::SpriteRenderer>()->color = color; }

// A button drawn with one of our sprites, with a caption on it (or under it for round ones).
UIButtonClick* MenuButton(const std::string& name, GameObject* parent, glm::vec3 position, const char* sprite,
                          glm::vec2 size, Action action, const UB::Words& caption, float captionY, float captionSize,
                          Color captionColor = UB::TEXT) {
    GameObject* object = UB::ButtonObject(name, parent, position, sprite, size);
    UB::Label("Caption", object, {0.0f, captionY, 0.0f}, caption, captionSize, captionColor);
    auto* button = object->AddComponent<UIButtonClick>();
    button->buttonClickAction = action;
    return button;
}

constexpr glm::vec2 ICON_SIZE{1.1f, 1.1f};
constexpr float ICON_CAPTION_Y = -0.8f;
constexpr float ICON_CAPTION_SIZE = 0.22f;

UIButtonClick* IconButton(const std::string& name, GameObject* parent, glm::vec3 position, const char* sprite,
                          Action action, const UB::Words& caption) {
    return MenuButton(name, parent, position, sprite, ICON_SIZE, action, caption, ICON_CAPTION_Y, ICON_CAPTION_SIZE);
}

// --- show ---------------------------------------------------------------------------------------

// Five light cones hanging from the truss lamps. Each swings about its container, which sits at
// the lamp, so the cone hangs below its origin.
void BuildLights(GameObject* root, float stretch) {
    GameObject* lights = GameObject::Create("Lights", root);
    lights->transform.localPosition = {0.0f, 0.0f, 8.0f};
    const std::array<float, 5> lampX = {-6.62f, -3.02f, 0.0f, 3.02f, 6.62f};
    for (size_t i = 0; i < lampX.size(); ++i) {
        GameObject* container = GameObject::Create(LightName(static_cast<int>(i)), lights);
        container->transform.localPosition = {lampX[i] * stretch, 3.7f, 0.0f};
        GameObject* beam = UB::Picture("Beam", container, {0.0f, -3.6f, 0.0f}, "sprites/menu/light_beam", {2.4f, 7.2f});
        SetColor(beam, LIGHT_TINTS[i].WithAlpha(LIGHT_ALPHA));
    }
    lights->AddComponent<MainMenuLightsController>();
}

// Eleven lasers fanning out from behind the title.
void BuildLasers(GameObject* root) {
    GameObject* lasers = GameObject::Create("Lasers", root);
    lasers->transform.localPosition = {0.0f, 0.0f, 7.0f};
    const std::array<Color, 3> tints = {UB::MAGENTA, UB::CYAN, Color::FromHex(0x2bff8a)};
    for (int i = 0; i <= 10; ++i) {
        const std::string name = i == 0 ? "LaserContainer" : "LaserContainer" + std::to_string(i);
        GameObject* container = GameObject::Create(name, lasers);
        const float spread = static_cast<float>(i - 5);
        container->transform.localPosition = {spread * 0.2f, 4.2f, 0.0f};
        container->transform.SetLocalEulerAngles({0.0f, 0.0f, spread * 6.0f});
        GameObject* ray = UB::Picture("Ray", container, {0.0f, -5.5f, 0.0f}, "sprites/menu/laser", {0.3f, 11.0f});
        SetColor(ray, tints[static_cast<size_t>(i) % tints.size()].WithAlpha(0.5f));
    }
    lasers->AddComponent<MainMenuLasersController>();
}

// The cones and the lasers are soft and nothing stands between them: one layer draws both at a
// fraction of the screen's resolution and lays them over the frame in one pass.
void BuildBeams(GameObject* root, float stretch) {
    GameObject* beams = GameObject::Create("Beams", root);
    BuildLights(beams, stretch);
    BuildLasers(beams);
    beams->AddComponent<engine::SoftLayer>();
}

// The crowd's two rows; its clip flashes the club's colours over them in time with a beat.
void BuildCrowd(GameObject* root, float width) {
    GameObject* crowd = GameObject::Create("Crowd", root);
    crowd->transform.localPosition = {0.0f, 0.0f, 3.0f};
    UB::Picture("CrowdBack", crowd, {0.0f, -3.55f, 0.0f}, "sprites/menu/crowd_back", {width * 1.07f, 2.8f});
    UB::Picture("CrowdMiddle", crowd, {0.0f, -4.3f, -0.1f}, "sprites/menu/crowd_middle", {width * 1.07f, 3.2f});

    auto cheer = std::make_shared<AnimationClip>("Cheer", WrapMode::Loop);
    const Color warm = Color{1.0f, 0.72f, 1.0f, 1.0f};
    const Color cool = Color{0.75f, 1.0f, 1.0f, 1.0f};
    cheer
        ->AddColor("CrowdBack",
                   {{0.0f, Color::WHITE}, {0.25f, warm}, {0.5f, Color::WHITE}, {0.75f, cool}, {1.0f, Color::WHITE}})
        .AddColor("CrowdMiddle",
                  {{0.0f, cool}, {0.25f, Color::WHITE}, {0.5f, warm}, {0.75f, Color::WHITE}, {1.0f, cool}});
    crowd->AddComponent<engine::Animation>()->AddClip(cheer);
    crowd->AddComponent<MainMenuCrowdAnimation>();
}

// Three banks of smoke drifting across the stage between the crowd's rows.
void BuildSmoke(GameObject* root, float stretch) {
    GameObject* smoke = GameObject::Create("Smoke", root);
    smoke->transform.localPosition = {0.0f, 0.0f, 2.95f};
    const std::array<glm::vec3, 3> rest = {glm::vec3{-5.6f * stretch, -3.55f, 0.0f}, glm::vec3{0.4f, -3.85f, 0.0f},
                                           glm::vec3{6.0f * stretch, -3.45f, 0.0f}};
    const std::array<float, 3> drift = {1.6f, -1.3f, -1.4f};
    const Color haze = Color::WHITE.WithAlpha(0.65f);
    auto clip = std::make_shared<AnimationClip>("Drift", WrapMode::Loop);
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string name = "Puff" + std::to_string(i);
        SetColor(UB::Picture(name, smoke, rest[i], "sprites/menu/smoke", {9.0f, 3.0f}), haze);
        const glm::vec3 away = rest[i] + glm::vec3{drift[i], 0.15f, 0.0f};
        clip->AddPosition(name, {{0.0f, rest[i]}, {4.0f, away, KeyInterpolation::EaseInOut}, {8.0f, rest[i]}})
            .AddColor(name, {{0.0f, haze}, {4.0f, Color::WHITE.WithAlpha(0.95f)}, {8.0f, haze}});
    }
    smoke->AddComponent<engine::Animation>()->AddClip(clip);
}

void BuildTitle(GameObject* root) {
    GameObject* title = GameObject::Create("Title", root);
    title->transform.localPosition = TITLE_POSITION;
    UB::Picture("Plate", title, {0.0f, 0.0f, 0.0f}, "sprites/menu/title_plate", {4.4f, 1.03f});
    UB::Picture("Logo", title, {-2.45f, 0.02f, 0.0f}, "sprites/splash/logo", {1.5f, 1.5f});
    engine::Text* name = UB::Label("Name", title, {0.25f, 0.02f, 0.0f}, {"DRUMFALL", "game.name"}, 0.52f, UB::YELLOW);
    name->gameObject()->GetComponent<engine::Outline>()->effectColor = Color::FromHex(0x7a1170);
}

// --- the three parts ----------------------------------------------------------------------------

void BuildMainPart(GameObject* canvas) {
    GameObject* part = GameObject::Create("MainMenu", canvas);
    MenuButton("CareerButton", part, {0.0f, 1.55f, 0.0f}, "sprites/menu/button_magenta", {4.6f, 1.28f}, Action::Career,
               {"CAREER", "menu.career"}, 0.06f, 0.5f);
    MenuButton("FreePlayButton", part, {0.0f, 0.05f, 0.0f}, "sprites/menu/button_cyan", {4.6f, 1.28f}, Action::FreePlay,
               {"FREE PLAY", "menu.free_play"}, 0.06f, 0.5f);
    SongsScene::MakeButton(part, {4.0f, 0.05f, 0.0f});

    const float y = -1.6f;
    const float step = 1.6f;
    IconButton("ScoresButton", part, {-2.0f * step, y, 0.0f}, "sprites/menu/icon_scores", Action::Scores,
               {"SCORES", "menu.scores"});
    IconButton("MoreAppsButton", part, {-step, y, 0.0f}, "sprites/menu/icon_more_apps", Action::MoreApps,
               {"MORE GAMES", "menu.more_games"});
    IconButton("AboutUsButton", part, {0.0f, y, 0.0f}, "sprites/menu/icon_about", Action::AboutUs,
               {"ABOUT", "menu.about"});
    IconButton("RateUsButton", part, {step, y, 0.0f}, "sprites/menu/icon_rate", Action::RateUsFromMenu,
               {"RATE US", "menu.rate_us"});

    GameObject* ad =
        UB::ButtonObject("ExternalAdButton", part, {2.0f * step, y, 0.0f}, "sprites/menu/icon_external_ad", ICON_SIZE);
    UB::Label("Caption", ad, {0.0f, ICON_CAPTION_Y, 0.0f}, {"NEW APP", "menu.new_app"}, ICON_CAPTION_SIZE);
    ad->AddComponent<UIExternalAdButon>()->buttonClickAction = Action::ExternalAd;
}

void PartHeader(GameObject* part, const UB::Words& text) {
    UB::Label("Header", part, {0.4f, 2.55f, 0.0f}, text, 0.46f, UB::YELLOW);
    IconButton("BackButton", part, {-4.3f, 2.55f, 0.0f}, "sprites/menu/icon_back", Action::MenuBack,
               {"BACK", "common.back"});
}

void BuildDifficultyPart(GameObject* canvas) {
    GameObject* part = GameObject::Create("Difficulty", canvas);
    PartHeader(part, {"CHOOSE YOUR DIFFICULTY", "menu.choose_difficulty"});
    const glm::vec2 card{2.94f, 2.24f};
    MenuButton("NormalButton", part, {-1.65f, 0.15f, 0.0f}, "sprites/menu/difficulty_normal", card, Action::Normal,
               {"NORMAL", "common.normal"}, -0.75f, 0.36f, UB::CYAN);
    MenuButton("HardButton", part, {1.65f, 0.15f, 0.0f}, "sprites/menu/difficulty_hard", card, Action::Hard,
               {"HARD", "common.hard"}, -0.75f, 0.36f, UB::MAGENTA);
}

void BuildLevelsPart(GameObject* canvas) {
    GameObject* part = GameObject::Create("Levels", canvas);
    PartHeader(part, {"CHOOSE A LEVEL", "menu.choose_level"});
    const std::array<const char*, 5> art = {"sprites/menu/level_garage", "sprites/menu/level_party",
                                            "sprites/menu/level_club", "sprites/menu/level_techno",
                                            "sprites/menu/level_ibiza"};
    const std::array<glm::vec3, 5> places = {glm::vec3{-2.6f, 0.95f, 0.0f}, glm::vec3{0.0f, 0.95f, 0.0f},
                                             glm::vec3{2.6f, 0.95f, 0.0f}, glm::vec3{-1.3f, -1.25f, 0.0f},
                                             glm::vec3{1.3f, -1.25f, 0.0f}};
    for (size_t i = 0; i < art.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        // "LevelBtn" is eight letters: the level's digit lands at position 8, where the button reads it.
        GameObject* object =
            UB::ButtonObject("LevelBtn" + std::to_string(level), part, places[i], art[i], {2.38f, 1.96f});
        UB::Label("Label", object, {0.0f, -0.58f, 0.0f}, "", 0.28f);
        UB::Picture("Lock", object, {0.0f, 0.22f, -0.05f}, "sprites/ui/stage_off", {1.05f, 1.05f});
        object->AddComponent<UILevelButton>();
    }
}

// --- the play button ----------------------------------------------------------------------------

void BuildPlay(GameObject* root) {
    GameObject* play =
        UB::ButtonObject("Play", root, PLAY_POSITION, nullptr, {UIPlayButton::FULL_WIDTH, UIPlayButton::HEIGHT});
    UB::Picture("Glow", play, {0.0f, 0.0f, 0.0f}, "sprites/menu/play_glow", {4.2f, 4.2f});
    UB::Picture("Button", play, {0.0f, 0.0f, 0.0f}, "sprites/menu/play_button", {3.3f, 3.3f});
    UB::Label("Caption", play, {0.0f, -2.05f, 0.0f}, {"QUICK PLAY", "menu.quick_play"}, 0.34f, UB::YELLOW);
    play->AddComponent<UIPlayButton>()->buttonClickAction = Action::Play;

    auto pulse = std::make_shared<AnimationClip>("Pulse", WrapMode::Loop);
    pulse
        ->AddScale(
            "Glow",
            {{0.0f, glm::vec3(0.92f)}, {0.6f, glm::vec3(1.1f), KeyInterpolation::EaseInOut}, {1.2f, glm::vec3(0.92f)}})
        .AddColor("Glow",
                  {{0.0f, Color::WHITE.WithAlpha(0.45f)}, {0.6f, Color::WHITE}, {1.2f, Color::WHITE.WithAlpha(0.45f)}})
        .AddScale(
            "Button",
            {{0.0f, glm::vec3(1.0f)}, {0.6f, glm::vec3(1.05f), KeyInterpolation::EaseInOut}, {1.2f, glm::vec3(1.0f)}});
    auto* animation = play->AddComponent<engine::Animation>();
    animation->AddClip(pulse);
    animation->playAutomatically = true;
}

// --- popups -------------------------------------------------------------------------------------

void BuildExitPopup() {
    const UB::PopupFrame frame = UB::MakePopupFrame("ExitPopup", nullptr, {8.4f, 5.0f});
    UB::Picture("Door", frame.canvas, {-2.75f, 0.35f, 0.0f}, "sprites/menu/exit_door", {2.3f, 2.3f});
    UB::Label("Title", frame.canvas, {0.85f, 1.45f, 0.0f}, {"LEAVING THE CLUB?", "exit.title"}, 0.46f, UB::YELLOW);
    engine::Text* text = UB::Label("Text", frame.canvas, {0.85f, 0.35f, 0.0f},
                                   {"The crowd wants one more song. Do you really want to quit?", "exit.text"}, 0.34f);
    text->gameObject()->AddComponent<engine::RectTransform>()->size = {4.9f, 1.5f};
    UB::ActionButton("YesButton", frame.canvas, {-1.55f, -1.55f, 0.0f}, Action::Yes_Quit, {"QUIT", "exit.quit"}, true);
    UB::ActionButton("NoButton", frame.canvas, {1.55f, -1.55f, 0.0f}, Action::No_Quit, {"STAY", "exit.stay"});
    frame.root->AddComponent<ExitPopup>();
}

void BuildRateUsPopup() {
    const UB::PopupFrame frame = UB::MakePopupFrame("RateUsPopup", nullptr, {8.4f, 5.2f});
    UB::Picture("Stars", frame.canvas, {0.0f, 1.3f, 0.0f}, "sprites/menu/rate_stars", {4.8f, 1.05f});
    UB::Label("Title", frame.canvas, {0.0f, 0.2f, 0.0f}, {"ENJOYING DRUMFALL?", "rate.title"}, 0.48f, UB::YELLOW);
    engine::Text* text = UB::Label("Text", frame.canvas, {0.0f, -0.6f, 0.0f},
                                   {"Give us five stars in the store - it keeps the band playing!", "rate.text"}, 0.32f);
    text->gameObject()->AddComponent<engine::RectTransform>()->size = {7.0f, 1.0f};
    UB::ActionButton("RateYesButton", frame.canvas, {-1.55f, -1.7f, 0.0f}, Action::RateYes, {"RATE NOW", "rate.yes"}, true);
    UB::ActionButton("RateNoButton", frame.canvas, {1.55f, -1.7f, 0.0f}, Action::RateNo, {"NEVER", "rate.no"});
    UB::CloseButton("RateCloseButton", frame.canvas, {3.75f, 2.15f, 0.0f}, Action::RateClose);
    frame.root->AddComponent<RateUsPopup>();
}

// --- the intro ----------------------------------------------------------------------------------

// The menu drops in: the title from above, the crowd from below, the parts pop up, the play
// button slides in from the right, and the light cones flicker on.
std::shared_ptr<AnimationClip> IntroClip() {
    auto intro = std::make_shared<AnimationClip>("Intro");
    intro
        ->AddPosition("Title", {{0.0f, TITLE_POSITION + glm::vec3{0.0f, 3.0f, 0.0f}},
                                {0.6f, TITLE_POSITION, KeyInterpolation::EaseInOut}})
        .AddPosition("Crowd", {{0.0f, {0.0f, -3.0f, 3.0f}}, {0.8f, {0.0f, 0.0f, 3.0f}, KeyInterpolation::EaseInOut}})
        .AddScale("Menu", {{0.0f, {0.0f, 0.0f, 1.0f}},
                           {0.3f, {0.0f, 0.0f, 1.0f}},
                           {0.75f, {1.08f, 1.08f, 1.0f}},
                           {0.95f, {1.0f, 1.0f, 1.0f}}})
        .AddPosition("Play", {{0.0f, PLAY_POSITION + glm::vec3{6.0f, 0.0f, 0.0f}},
                              {0.5f, PLAY_POSITION + glm::vec3{6.0f, 0.0f, 0.0f}},
                              {1.1f, PLAY_POSITION, KeyInterpolation::EaseInOut}});
    for (size_t i = 0; i < LIGHT_TINTS.size(); ++i) {
        const std::string path = "Beams/Lights/" + LightName(static_cast<int>(i)) + "/Beam";
        const float on = 0.55f + 0.08f * static_cast<float>(i);
        const Color tint = LIGHT_TINTS[i].WithAlpha(LIGHT_ALPHA);
        intro->AddColor(path, {{0.0f, tint.WithAlpha(0.0f), KeyInterpolation::Step},
                               {on, tint, KeyInterpolation::Step},
                               {on + 0.1f, tint.WithAlpha(0.0f), KeyInterpolation::Step},
                               {on + 0.2f, tint}});
    }
    intro->SetLength(1.2f);
    return intro;
}

void BuildMenu(float width) {
    const float stretch = width / ART_WIDTH;
    GameObject* root = GameObject::Create("MainMenu");
    BuildBeams(root, stretch);
    BuildTitle(root);
    BuildSmoke(root, stretch);
    BuildCrowd(root, width);

    GameObject* menu = GameObject::Create("Menu", root);
    menu->transform.localPosition = MENU_POSITION;
    GameObject* canvas = GameObject::Create("Canvas", menu);
    BuildMainPart(canvas);
    BuildDifficultyPart(canvas);
    BuildLevelsPart(canvas);
    BuildPlay(root);

    // Under the menu's root, so its button is untouchable during the intro like every other one.
    UB::MakeSettingsPanel(root);

    auto* intro = root->AddComponent<engine::Animation>();
    intro->AddClip(IntroClip());
    intro->playAutomatically = true;
    root->AddComponent<MainMenuShowsManager>();
    root->AddComponent<MainMenuController>();
}

void BuildCamera() {
    engine::Camera* camera = engine::Camera::Create();
    camera->backgroundColor = Color::FromHex(0x07060f);
    GameObject* cameraObject = camera->gameObject();

    // The menu music: a seamless loop through the music group, started by the controller.
    auto* music = cameraObject->AddComponent<engine::AudioSource>();
    music->clip = engine::AudioClip::Load(MainMenuScene::MUSIC_CLIP);
    music->loop = true;
    music->playOnAwake = false;
    if (AudioManager* audio = AudioManager::Instance()) {
        music->outputAudioMixerGroup = audio->GetAudioMixerGroup(AudioMixerGroupsNames::Music);
    }

    ScreenFader* fader = UB::MakeScreenFader(cameraObject);
    // Under the camera (z -100), so 5 in front of it is -95: above the popups and the panel.
    fader->transform()->localPosition = {0.0f, 0.0f, 5.0f};
}

}  // namespace

void MainMenuScene::Build(engine::Scene& scene) {
    (void)scene;
    BuildCamera();
    engine::GameObject::Create("IndependentTime")->AddComponent<IndependentTime>();

    const glm::vec2 backdropSize = BackdropFitter::SizeFor({ART_WIDTH, VIEW_HEIGHT});
    const float width = backdropSize.x;
    UB::Picture("Backdrop", nullptr, {0.0f, 0.0f, 10.0f}, "sprites/menu/backdrop", backdropSize)
        ->AddComponent<BackdropFitter>()
        ->artSize = {ART_WIDTH, VIEW_HEIGHT};

    // The whole scene is built in one batch, so the lookups made at creation (the menu finds the
    // popups, the settings panel finds the menu's shows manager) see every object.
    BuildExitPopup();
    BuildRateUsPopup();
    BuildMenu(width);
}
