// Level5IbizaScene: the island club's beach, foam machine, spotlights, crowd and loudspeakers.
#include "src/scenes/level5_ibiza_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "src/input/ui_button_click.h"
#include "src/stages/level5_controller.h"
#include "src/stages/level5_crowd_animation.h"
#include "src/stages/lights_controller.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::WrapMode;
using Kit = LevelKit;

namespace {

constexpr Color NIGHT = Color::FromHex(0x060b24);
constexpr Color PINK = Color::FromHex(0xff6ad5);
constexpr Color CYAN = Color::FromHex(0x29d9ff);
constexpr Color GOLD = Color::FromHex(0xffd25e);
constexpr Color LILAC = Color::FromHex(0xb98cff);
// Seconds per beat: 60 / 0.42 is about 143 beats a minute.
constexpr float BEAT = 0.42f;

std::string Art(const char* name) { return std::string("sprites/island/") + name; }

// The machine stands on the right; the foam it pours covers the floor behind the kit, welling
// up and sinking back while it flows.
void BuildFoam(GameObject* level) {
    // The touch area is barely larger than the machine, which is already a big target.
    GameObject* machine = Kit::TappableProp("UIFoamButton", level, {7.6f, 2.7f, Kit::PROPS_Z}, Art("foam_machine"),
                                            {1.45f, 1.7f}, {1.5f, 1.8f});
    machine->AddComponent<UIButtonClick>()->buttonClickAction = GUIModel::GuiActions::ToggleFoam;

    // Shared by the picture and by the clip's keys, which are places and not offsets; changing one
    // alone would make the foam jump when the clip starts. At PROPS_Z - 1.5 it lies before the
    // props and the spotlights.
    const glm::vec3 floor{0.0f, -1.9f, Kit::PROPS_Z - 1.5f};
    GameObject* foam = Kit::Picture("Foam", level, floor, Art("foam"), {18.0f, 3.0f});
    auto flow = std::make_shared<AnimationClip>("FoamFlow", WrapMode::Loop);
    // In 1.6 s the foam rises by 0.25, drifts 0.15 to the right and swells from 0.9 to 1.1 of its
    // height, then returns. First and last keys are equal, so the loop has no seam.
    flow->AddPosition("", {{0.0f, floor}, {0.8f, floor + glm::vec3(0.15f, 0.25f, 0)}, {1.6f, floor}})
        .AddScale("", {{0.0f, {1, 0.9f, 1}}, {0.8f, {1.03f, 1.1f, 1}}, {1.6f, {1, 0.9f, 1}}});
    // Without automatic play, so opening the scene does not set the foam moving.
    Kit::AddAnimation(foam, flow);
}

void BuildSpotlights() {
    GameObject* spots = GameObject::Create("Spotlights");
    // Sized by the controller's constant: a count below five would not compile, and a higher one
    // would leave the added lights with a default Color, so extend this list with it.
    const Color colors[LightsController::LIGHT_COUNT] = {PINK, CYAN, GOLD, LILAC, CYAN};
    for (int i = 0; i < LightsController::LIGHT_COUNT; ++i) {
        // Five lights stand at -6, -3, 0, 3 and 6, centred on the stage.
        const float x = -6.0f + 3.0f * static_cast<float>(i);
        // Numbered from zero, "Light0" onwards. They lie one unit before the props, so their
        // tinted, partly clear light falls over them.
        Kit::Picture("Light" + std::to_string(i), spots, {x, -2.0f, Kit::PROPS_Z - 1.0f}, Art("spotlight"),
                     {2.6f, 2.6f}, colors[i].WithAlpha(0.65f));
    }
    spots->AddComponent<LightsController>();
}

void BuildCrowd() {
    GameObject* dancers = GameObject::Create("Dancers");
    dancers->transform.localPosition = {0.0f, 0.0f, Kit::PROPS_Z + 2.0f};
    // The rows and the front dancers have a parent each, so either group can be moved without the
    // other.
    GameObject* rows = GameObject::Create("Crowd", dancers);
    Kit::Picture("CrowdBack", rows, {0.0f, -1.0f, 0.1f}, Art("crowd_back"), {17.8f, 1.8f});
    Kit::Picture("CrowdMiddle", rows, {0.0f, -1.55f, 0.0f}, Art("crowd_middle"), {17.8f, 1.8f});
    GameObject* front = GameObject::Create("CrowdFront", dancers);
    // Half a unit nearer than the rows, at PROPS_Z + 1.5, and so still behind the props.
    front->transform.localPosition = {0.0f, 0.0f, -0.5f};
    // Between the lanes, so no dancer stands under a falling note.
    const float xs[] = {-5.0f, 0.0f, 5.0f};
    // Names count from one, "Dude1" to "Dude3", unlike the spotlights.
    for (int i = 0; i < 3; ++i) {
        Kit::Picture("Dude" + std::to_string(i + 1), front, {xs[i], -1.7f, 0.0f}, Art("dancer"), {1.3f, 2.45f});
    }
    // Sits on the common parent, above both groups.
    dancers->AddComponent<Level5CrowdAnimation>();
}

// The beach, dancers and spotlights are made without a parent; the loudspeakers, machine and foam
// go under `level`.
void BuildProps(GameObject* level) {
    Kit::Picture("Beach", nullptr, {0.0f, 0.0f, Kit::BACKDROP_Z}, Art("backdrop"), {24.0f, 10.0f});
    BuildCrowd();
    BuildSpotlights();
    Kit::LoudSpeaker("SpeakerLeft", level, {-7.7f, 0.4f, Kit::PROPS_Z}, "sprites/island/", {1.7f, 2.4f}, BEAT);
    Kit::LoudSpeaker("SpeakerRight", level, {7.7f, 0.4f, Kit::PROPS_Z}, "sprites/island/", {1.7f, 2.4f}, BEAT);
    BuildFoam(level);
}

}  // namespace

LevelKit::Venue Level5IbizaScene::Venue() {
    LevelKit::Venue venue;
    venue.sceneName = NAME;
    venue.buildIndex = BUILD_INDEX;
    venue.level = LEVEL;
    venue.controllerName = "Level5Controller";
    venue.title = "LEVEL 5  -  THE ISLAND CLUB";
    venue.background = NIGHT;
    // Six lanes in order; gold and cyan are used twice.
    venue.lanes = {PINK, CYAN, GOLD, LILAC, GOLD, CYAN};
    venue.buildProps = BuildProps;
    venue.addController = [](GameObject* level) -> LevelsController* {
        return level->AddComponent<Level5Controller>();
    };
    return venue;
}

void Level5IbizaScene::Register() { LevelKit::Register(Venue()); }
