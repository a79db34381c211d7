// Level1GarageScene: the garage's backdrop and props on the level kit.
#include "src/scenes/level1_garage_scene.h"

#include <string>

#include "engine/render/soft_layer.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/animation.h"
#include "src/input/ui_button_click.h"
#include "src/input/ui_state_button.h"
#include "src/scenes/level_kit.h"
#include "src/screens/ui_builders.h"
#include "src/stages/level1_controller.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::KeyInterpolation;
using engine::WrapMode;
using Action = GUIModel::GuiActions;

namespace {

constexpr Color INK = Color::FromHex(0x0e0a1c);
constexpr Color PURPLE = Color::FromHex(0x9b3dff);
constexpr Color CLEAR_WHITE{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float WALL_Z = LevelKit::BACKDROP_Z;
constexpr float PROPS_Z = LevelKit::PROPS_Z;
constexpr glm::vec2 WALL_SIZE{24.0f, 10.0f};

std::string Art(const char* name) { return std::string("sprites/garage/") + name; }

GameObject* Picture(const std::string& name, GameObject* parent, glm::vec3 position, const char* art, glm::vec2 size,
                    Color color = Color::WHITE) {
    return LevelKit::Picture(name, parent, position, Art(art), size, color);
}

GameObject* TappableProp(const std::string& name, GameObject* parent, glm::vec3 position, const char* art,
                         glm::vec2 size, glm::vec2 touchArea) {
    return LevelKit::TappableProp(name, parent, position, Art(art), size, touchArea);
}

engine::Animation* AddAnimation(GameObject* object, std::shared_ptr<AnimationClip> clip,
                                bool playAutomatically = false) {
    return LevelKit::AddAnimation(object, std::move(clip), playAutomatically);
}

// --- the garage and its props -----------------------------------------------------------------

void BuildGarage() { Picture("Wall", nullptr, {0.0f, 0.0f, WALL_Z}, "wall", WALL_SIZE); }

// The lamp hangs from the ceiling ("Lamp" is the point it hangs from) and sways a little.
void BuildLamp(GameObject* props) {
    GameObject* lamp = GameObject::Create("Lamp", props);
    lamp->transform.localPosition = {0.0f, 5.0f, PROPS_Z - 1.0f};
    Picture("Cord", lamp, {0.0f, -0.9f, 0.0f}, "lamp_cord", {0.2f, 1.8f});

    GameObject* on = Picture("On", lamp, {0.0f, -2.0f, 0.0f}, "lamp_on", {1.8f, 1.5f});
    // The light falls on the wall and the door behind the kit.
    // A soft cone, and a large one to turn with the lamp: drawn at a lower resolution.
    Picture("Light", on, {0.0f, -3.5f, 0.5f}, "lamp_light", {5.4f, 6.4f})->AddComponent<engine::SoftLayer>();
    Picture("Off", lamp, {0.0f, -2.0f, 0.0f}, "lamp_off", {1.8f, 1.5f})->SetActive(false);

    auto sway = std::make_shared<AnimationClip>("LampSway", WrapMode::Loop);
    sway->AddRotation("", {{0.0f, {0, 0, -2.0f}, KeyInterpolation::EaseInOut},
                           {2.2f, {0, 0, 2.0f}, KeyInterpolation::EaseInOut},
                           {4.4f, {0, 0, -2.0f}}});
    AddAnimation(lamp, sway, true);
}

void BuildSwitch(GameObject* props) {
    GameObject* switcher =
        TappableProp("Switcher", props, {7.75f, 0.35f, PROPS_Z}, "switch_plate", {0.7f, 1.1f}, {1.1f, 1.5f});
    // "On" is the lever up (the lamp lit), "Off" the lever down.
    Picture("On", switcher, {0.0f, 0.0f, 0.0f}, "switch_up", {0.7f, 1.1f});
    Picture("Off", switcher, {0.0f, 0.0f, 0.0f}, "switch_down", {0.7f, 1.1f});
    switcher->AddComponent<UIStateButton>()->buttonClickAction = Action::SwitchLight;
}

// The loudspeaker is its cabinet; the cones and the sound waves are its moving parts, which the
// beat animation lights and the controller makes transparent when the song stops.
void BuildLoudSpeaker(GameObject* props) {
    GameObject* speaker = Picture("LoudSpeaker", props, {-7.7f, 0.75f, PROPS_Z}, "speaker", {1.7f, 2.4f});
    Picture("Woofer", speaker, {-0.02f, -0.3f, 0.0f}, "speaker_woofer", {0.98f, 0.98f}, CLEAR_WHITE);
    Picture("Tweeter", speaker, {-0.02f, 0.58f, 0.0f}, "speaker_tweeter", {0.5f, 0.5f}, CLEAR_WHITE);
    Picture("Waves", speaker, {1.05f, -0.1f, 0.0f}, "speaker_wave", {0.7f, 1.2f}, CLEAR_WHITE);

    constexpr float BEAT = 0.46f;
    auto beat = std::make_shared<AnimationClip>("LoudSpeakerBeat", WrapMode::Loop);
    beat->AddScale("Woofer", {{0.0f, {1.12f, 1.12f, 1}}, {BEAT * 0.35f, {1, 1, 1}}, {BEAT, {1.12f, 1.12f, 1}}})
        .AddColor("Woofer", {{0.0f, Color::WHITE}, {BEAT, Color::WHITE}})
        .AddColor("Tweeter", {{0.0f, Color::WHITE}, {BEAT * 0.5f, Color::WHITE.WithAlpha(0.6f)}, {BEAT, Color::WHITE}})
        .AddPosition("Waves", {{0.0f, {0.95f, -0.1f, 0}}, {BEAT, {1.35f, -0.1f, 0}}})
        .AddScale("Waves", {{0.0f, {0.8f, 0.8f, 1}}, {BEAT, {1.25f, 1.25f, 1}}})
        .AddColor("Waves", {{0.0f, Color::WHITE.WithAlpha(0.9f)}, {BEAT, CLEAR_WHITE}});
    AddAnimation(speaker, beat);
}

// The cat sits on the loudspeaker; a tap makes it jump, wag and blink.
void BuildCat(GameObject* props) {
    const glm::vec3 seat{-7.7f, 2.6f, PROPS_Z};
    GameObject* cat = TappableProp("Cat", props, seat, "cat", {1.3f, 1.3f}, {1.3f, 1.3f});
    GameObject* tail = Picture("Tail", cat, {0.42f, -0.3f, 0.01f}, "cat_tail", {0.78f, 0.58f});
    // The tail turns about its root, at the top left of its picture.
    if (auto* renderer = tail->GetComponent<engine::SpriteRenderer>(); renderer && renderer->sprite) {
        renderer->sprite->pivot = {0.08f, 0.87f};
    }
    Picture("Eyes", cat, {0.0f, 0.0f, -0.01f}, "cat_eyes", {1.3f, 1.3f});

    const glm::vec3 up = seat + glm::vec3(0.0f, 0.5f, 0.0f);
    const glm::vec3 hop = seat + glm::vec3(0.0f, 0.15f, 0.0f);
    auto play = std::make_shared<AnimationClip>("CatPlay");
    play->AddPosition("", {{0.0f, seat},
                           {0.22f, up, KeyInterpolation::EaseInOut},
                           {0.45f, seat},
                           {0.62f, hop},
                           {0.78f, seat},
                           {1.3f, seat}})
        .AddScale("", {{0.0f, {1.1f, 0.85f, 1}},
                       {0.12f, {0.9f, 1.12f, 1}},
                       {0.45f, {1.15f, 0.85f, 1}},
                       {0.6f, {1, 1, 1}},
                       {1.3f, {1, 1, 1}}})
        .AddRotation("Tail", {{0.0f, {0, 0, 0}},
                              {0.25f, {0, 0, 28}},
                              {0.55f, {0, 0, -22}},
                              {0.85f, {0, 0, 24}},
                              {1.1f, {0, 0, -10}},
                              {1.3f, {0, 0, 0}}})
        .AddScale("Eyes",
                  {{0.0f, {1, 1, 1}}, {0.9f, {1, 1, 1}}, {0.98f, {1, 0.1f, 1}}, {1.08f, {1, 1, 1}}, {1.3f, {1, 1, 1}}});
    AddAnimation(cat, play);
    cat->AddComponent<UIButtonClick>()->buttonClickAction = Action::Cat;
}

void BuildProps(GameObject* level) {
    BuildGarage();
    BuildLoudSpeaker(level);
    BuildCat(level);
    BuildLamp(level);
    BuildSwitch(level);
}

}  // namespace

LevelKit::Venue Level1GarageScene::Venue() {
    LevelKit::Venue venue;
    venue.sceneName = NAME;
    venue.buildIndex = BUILD_INDEX;
    venue.level = LEVEL;
    venue.controllerName = "Level1Controller";
    venue.title = "LEVEL 1  -  THE GARAGE";
    venue.background = INK;
    venue.lanes = {UIBuilders::MAGENTA, UIBuilders::CYAN, UIBuilders::YELLOW, PURPLE,
                   UIBuilders::YELLOW,  UIBuilders::CYAN};
    venue.buildProps = BuildProps;
    venue.addController = [](GameObject* level) -> LevelsController* {
        return level->AddComponent<Level1Controller>();
    };
    return venue;
}

void Level1GarageScene::Register() { LevelKit::Register(Venue()); }

void Level1GarageScene::Build(engine::Scene&) { LevelKit::Build(Venue()); }
