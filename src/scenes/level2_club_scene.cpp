// Level2ClubScene: the club's hall, fan, light beams, dancers and loudspeakers.
#include "src/scenes/level2_club_scene.h"

#include <string>

#include "engine/render/soft_layer.h"
#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "src/input/ui_button_click.h"
#include "src/stages/club_lights_controller.h"
#include "src/stages/level2_controller.h"
#include "src/stages/level2_crowd_animation.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using Kit = LevelKit;

namespace {

constexpr Color NIGHT = Color::FromHex(0x070a1f);
constexpr Color BLUE = Color::FromHex(0x3d7bff);
constexpr Color VIOLET = Color::FromHex(0xb04dff);
constexpr Color MINT = Color::FromHex(0x00e5c7);
constexpr Color ICE = Color::FromHex(0x9fd8ff);
constexpr float BEAT = 0.47f;

std::string Art(const char* name) { return std::string("sprites/club/") + name; }

// The fan turns from the start; a tap halts it where it is, the next sets it turning again.
// Sized and hung so that its blades, at any angle, stay below the level and stage label.
void BuildFan(GameObject* level) {
    Kit::Picture("FanMount", level, {0.0f, 4.35f, Kit::PROPS_Z}, Art("fan_mount"), {0.45f, 1.5f});
    GameObject* fan =
        Kit::TappableProp("Fan", level, {0.0f, 2.75f, Kit::PROPS_Z - 0.5f}, Art("fan"), {1.8f, 1.8f}, {2.0f, 2.0f});
    auto spin = std::make_shared<AnimationClip>("FanSpin", engine::WrapMode::Loop);
    // A third of a turn between keys, so every step turns the short way round.
    spin->AddRotation("", {{0.0f, {0, 0, 0}}, {0.2f, {0, 0, -120}}, {0.4f, {0, 0, -240}}, {0.6f, {0, 0, -360}}});
    Kit::AddAnimation(fan, spin, true);
    fan->AddComponent<UIButtonClick>()->buttonClickAction = GUIModel::GuiActions::Fan;
}

void BuildLights() {
    GameObject* lights = GameObject::Create("Lights");
    lights->transform.localPosition = {0.0f, 0.0f, Kit::PROPS_Z + 1.0f};
    const char* names[] = {"LightContainer", "LightContainer1", "LightContainer2", "LightContainer3"};
    const Color colors[] = {BLUE, VIOLET, MINT, VIOLET};
    for (int i = 0; i < 4; ++i) {
        Kit::HangingBeam(names[i], lights, {-6.0f + 4.0f * static_cast<float>(i), 5.1f, 0.0f}, Art("beam"),
                         {1.4f, 5.8f}, colors[i].WithAlpha(0.6f));
    }
    lights->AddComponent<ClubLightsController>();
    // Soft beams: drawn at a fraction of the screen's resolution.
    lights->AddComponent<engine::SoftLayer>();
}

void BuildCrowd() {
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->transform.localPosition = {0.0f, 0.0f, Kit::PROPS_Z + 2.0f};
    // The back row stands before the DJ booth only; the front row fills the floor.
    Kit::Picture("CrowdBack", crowd, {0.0f, -0.85f, 0.1f}, Art("crowd_back"), {12.0f, 2.0f});
    Kit::Picture("CrowdFront", crowd, {0.0f, -1.45f, 0.0f}, Art("crowd_front"), {17.8f, 1.9f});
    crowd->AddComponent<Level2CrowdAnimation>();
}

void BuildProps(GameObject* level) {
    Kit::Picture("Hall", nullptr, {0.0f, 0.0f, Kit::BACKDROP_Z}, Art("backdrop"), {24.0f, 10.0f});
    BuildCrowd();
    BuildLights();
    Kit::LoudSpeaker("SpeakerLeft", level, {-7.7f, 0.5f, Kit::PROPS_Z}, "sprites/club/", {1.7f, 2.4f}, BEAT);
    Kit::LoudSpeaker("SpeakerRight", level, {7.7f, 0.5f, Kit::PROPS_Z}, "sprites/club/", {1.7f, 2.4f}, BEAT);
    BuildFan(level);
}

}  // namespace

LevelKit::Venue Level2ClubScene::Venue() {
    LevelKit::Venue venue;
    venue.sceneName = NAME;
    venue.buildIndex = BUILD_INDEX;
    venue.level = LEVEL;
    venue.controllerName = "Level2Controller";
    venue.title = "LEVEL 3  -  THE CLUB";
    venue.background = NIGHT;
    venue.lanes = {VIOLET, MINT, ICE, BLUE, ICE, MINT};
    venue.buildProps = BuildProps;
    venue.addController = [](GameObject* level) -> LevelsController* {
        return level->AddComponent<Level2Controller>();
    };
    return venue;
}

void Level2ClubScene::Register() { LevelKit::Register(Venue()); }
