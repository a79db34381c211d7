// Level3PartyScene: the house party's room, party lights, switch, guests and loudspeakers.
#include "src/scenes/level3_party_scene.h"

#include <string>

#include "engine/render/soft_layer.h"
#include "engine/core/game_object.h"
#include "src/input/ui_button_click.h"
#include "src/stages/level3_controller.h"
#include "src/stages/level3_crowd_animation.h"
#include "src/stages/party_light_controller.h"

using engine::Color;
using engine::GameObject;
using Kit = LevelKit;

namespace {

constexpr Color NIGHT = Color::FromHex(0x1a0b14);
constexpr Color ORANGE = Color::FromHex(0xff8a3d);
constexpr Color PINK = Color::FromHex(0xff4f9a);
constexpr Color TEAL = Color::FromHex(0x3df5c8);
constexpr Color GOLD = Color::FromHex(0xffd23d);
constexpr float BEAT = 0.48f;

std::string Art(const char* name) { return std::string("sprites/party/") + name; }

// Three lamps hang from the string of bulbs; each swings about the point it hangs from.
void BuildLights(GameObject* level) {
    GameObject* lights = GameObject::Create("Lights", level);
    lights->transform.localPosition = {0.0f, 0.0f, Kit::PROPS_Z + 1.0f};
    const char* names[] = {"LightContainer", "LightContainer1", "LightContainer2"};
    const float xs[] = {-3.3f, 0.0f, 3.3f};
    const Color colors[] = {ORANGE, PINK, TEAL};
    for (int i = 0; i < 3; ++i) {
        GameObject* light = Kit::HangingBeam(names[i], lights, {xs[i], 4.0f, 0.0f}, Art("party_beam"), {2.1f, 5.6f},
                                             colors[i].WithAlpha(0.5f));
        // The beam shines from the lamp's mouth, below the point the lamp hangs from.
        light->Find("Beam")->transform.localPosition += glm::vec3(0.0f, -0.8f, 0.0f);
        // Each soft beam at a fraction of the screen's resolution; its lamp stays sharp.
        light->Find("Beam")->AddComponent<engine::SoftLayer>();
        Kit::Picture("Lamp", light, {0.0f, -0.45f, -0.1f}, Art("party_lamp"), {0.85f, 1.0f}, colors[i]);
    }
    lights->AddComponent<PartyLightController>();
}

void BuildSwitch(GameObject* level) {
    GameObject* switcher =
        Kit::TappableProp("Switcher", level, {7.75f, 2.55f, Kit::PROPS_Z}, Art("switch"), {0.7f, 1.05f}, {1.1f, 1.5f});
    switcher->AddComponent<UIButtonClick>()->buttonClickAction = GUIModel::GuiActions::SwitchLight;
}

void BuildGuests() {
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->transform.localPosition = {0.0f, 0.0f, Kit::PROPS_Z + 2.0f};
    Kit::Picture("Part1", crowd, {-4.7f, -1.3f, 0.0f}, Art("guests_left"), {5.6f, 2.6f});
    Kit::Picture("Part2", crowd, {4.7f, -1.3f, 0.0f}, Art("guests_right"), {5.6f, 2.6f});
    crowd->AddComponent<Level3CrowdAnimation>();
}

void BuildProps(GameObject* level) {
    Kit::Picture("Room", nullptr, {0.0f, 0.0f, Kit::BACKDROP_Z}, Art("backdrop"), {24.0f, 10.0f});
    BuildGuests();
    Kit::LoudSpeaker("SpeakerLeft", level, {-7.7f, 0.5f, Kit::PROPS_Z}, "sprites/party/", {1.7f, 2.4f}, BEAT);
    Kit::LoudSpeaker("SpeakerRight", level, {7.7f, 0.5f, Kit::PROPS_Z}, "sprites/party/", {1.7f, 2.4f}, BEAT);
    BuildLights(level);
    BuildSwitch(level);
}

}  // namespace

LevelKit::Venue Level3PartyScene::Venue() {
    LevelKit::Venue venue;
    venue.sceneName = NAME;
    venue.buildIndex = BUILD_INDEX;
    venue.level = LEVEL;
    venue.controllerName = "Level3Controller";
    venue.title = "LEVEL 2  -  THE HOUSE PARTY";
    venue.background = NIGHT;
    venue.lanes = {PINK, TEAL, GOLD, ORANGE, GOLD, TEAL};
    venue.buildProps = BuildProps;
    venue.addController = [](GameObject* level) -> LevelsController* {
        return level->AddComponent<Level3Controller>();
    };
    return venue;
}

void Level3PartyScene::Register() { LevelKit::Register(Venue()); }
