// Level4TechnoScene: the techno hall, its two voodoo masks, lasers, crowd and loudspeakers.
#include "src/scenes/level4_techno_scene.h"

#include <string>

#include "engine/render/soft_layer.h"
#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "src/input/ui_button_click.h"
#include "src/screens/ui_builders.h"
#include "src/stages/level4_controller.h"
#include "src/stages/level4_crowd_animation.h"
#include "src/stages/techno_laser_controller.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::WrapMode;
using Kit = LevelKit;

namespace {

constexpr Color NIGHT = Color::FromHex(0x050805);
constexpr Color ACID = Color::FromHex(0x39ff6a);
constexpr Color RED = Color::FromHex(0xff3355);
constexpr Color LEMON = Color::FromHex(0xf5f542);
constexpr Color WHITE = Color::WHITE;
constexpr float BEAT = 0.45f;
constexpr glm::vec2 MASK_SIZE{1.35f, 1.8f};

std::string Art(const char* name) { return std::string("sprites/techno/") + name; }

GameObject* MaskButton(const char* name, GameObject* level, float x, GUIModel::GuiActions action) {
    // Low enough to stay clear of the settings and pause buttons in the top corners of a 16:9 view.
    GameObject* mask = UIBuilders::ButtonObject(name, level, {x, 2.6f, Kit::PROPS_Z}, nullptr, MASK_SIZE);
    mask->AddComponent<UIButtonClick>()->buttonClickAction = action;
    return mask;
}

// The left mask sleeps ("Off") until a tap fades its awake look ("On") in; the mouth below the
// awake look chatters while it laughs.
void BuildLeftMask(GameObject* level) {
    GameObject* mask = MaskButton("MaskLeft", level, -7.6f, GUIModel::GuiActions::Voodoo1);
    Kit::Picture("Off", mask, {0.0f, 0.0f, 0.0f}, Art("mask_left_off"), MASK_SIZE);
    GameObject* on = Kit::Picture("On", mask, {0.0f, 0.0f, -0.01f}, Art("mask_left_on"), MASK_SIZE);
    GameObject* mouth = Kit::Picture("Mouth", on, {0.0f, -0.42f, -0.01f}, Art("mask_mouth"), {0.6f, 0.37f});
    auto talk = std::make_shared<AnimationClip>("MouthTalk", WrapMode::Loop);
    talk->AddScale("", {{0.0f, {1, 0.4f, 1}}, {0.09f, {1.05f, 1.15f, 1}}, {0.18f, {1, 0.4f, 1}}});
    Kit::AddAnimation(mouth, talk);
}

// The right mask is always there ("Base"); its two clips light or put out its eyes ("On").
void BuildRightMask(GameObject* level) {
    GameObject* mask = MaskButton("MaskRight", level, 7.6f, GUIModel::GuiActions::Voodoo2);
    Kit::Picture("Base", mask, {0.0f, 0.0f, 0.0f}, Art("mask_right"), MASK_SIZE);
    Kit::Picture("On", mask, {0.0f, 0.0f, -0.01f}, Art("mask_right_on"), MASK_SIZE);
    auto show = std::make_shared<AnimationClip>(Level4Controller::showAnimationName);
    show->AddActive("On", {{0.0f, true}})
        .AddColor("On", {{0.0f, WHITE.WithAlpha(0.0f)}, {0.4f, WHITE}, {0.7f, WHITE.WithAlpha(0.6f)}, {1.0f, WHITE}})
        .AddScale("", {{0.0f, {1, 1, 1}}, {0.15f, {1.12f, 1.12f, 1}}, {0.4f, {1, 1, 1}}});
    auto hide = std::make_shared<AnimationClip>(Level4Controller::hideAnimationName);
    hide->AddColor("On", {{0.0f, WHITE}, {0.3f, WHITE.WithAlpha(0.0f)}}).AddActive("On", {{0.0f, true}, {0.3f, false}});
    auto* animation = Kit::AddAnimation(mask, hide);
    animation->AddClip(show);
}

void BuildLasers() {
    GameObject* lasers = GameObject::Create("Lasers");
    lasers->transform.localPosition = {0.0f, 0.0f, Kit::PROPS_Z + 1.0f};
    for (int i = 0; i < TechnoLaserController::LASER_COUNT; ++i) {
        const std::string name = i == 0 ? "LaserContainer" : "LaserContainer" + std::to_string(i);
        const Color color = (i % 2 == 0 ? ACID : RED).WithAlpha(0.5f);
        GameObject* laser = Kit::HangingBeam(name, lasers, {-7.0f + 2.0f * static_cast<float>(i), 5.0f, 0.0f},
                                             Art("laser"), {0.35f, 11.0f}, color);
        Kit::Picture("Head", laser, {0.0f, -0.15f, -0.1f}, Art("laser_head"), {0.7f, 0.5f});
    }
    lasers->AddComponent<TechnoLaserController>();
    // Soft rays: drawn at a fraction of the screen's resolution.
    lasers->AddComponent<engine::SoftLayer>();
}

void BuildCrowd() {
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->transform.localPosition = {0.0f, 0.0f, Kit::PROPS_Z + 2.0f};
    Kit::Picture("Left", crowd, {-5.9f, -1.2f, 0.0f}, Art("crowd_left"), {6.2f, 2.2f});
    Kit::Picture("Middle", crowd, {0.0f, -1.3f, 0.1f}, Art("crowd_middle"), {6.2f, 2.2f});
    Kit::Picture("Right", crowd, {5.9f, -1.2f, 0.0f}, Art("crowd_right"), {6.2f, 2.2f});
    crowd->AddComponent<Level4CrowdAnimation>();
}

void BuildProps(GameObject* level) {
    Kit::Picture("Hall", nullptr, {0.0f, 0.0f, Kit::BACKDROP_Z}, Art("backdrop"), {24.0f, 10.0f});
    BuildCrowd();
    BuildLasers();
    Kit::LoudSpeaker("SpeakerLeft", level, {-7.7f, 0.3f, Kit::PROPS_Z}, "sprites/techno/", {1.7f, 2.4f}, BEAT);
    Kit::LoudSpeaker("SpeakerRight", level, {7.7f, 0.3f, Kit::PROPS_Z}, "sprites/techno/", {1.7f, 2.4f}, BEAT);
    BuildLeftMask(level);
    BuildRightMask(level);
}

}  // namespace

LevelKit::Venue Level4TechnoScene::Venue() {
    LevelKit::Venue venue;
    venue.sceneName = NAME;
    venue.buildIndex = BUILD_INDEX;
    venue.level = LEVEL;
    venue.controllerName = "Level4Controller";
    venue.title = "LEVEL 4  -  THE TECHNO HALL";
    venue.background = NIGHT;
    venue.lanes = {ACID, RED, LEMON, ACID, LEMON, RED};
    venue.buildProps = BuildProps;
    venue.addController = [](GameObject* level) -> LevelsController* {
        return level->AddComponent<Level4Controller>();
    };
    return venue;
}

void Level4TechnoScene::Register() { LevelKit::Register(Venue()); }
