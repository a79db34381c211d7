// SplashScene: the splash's hierarchy, art and the two animations.
#include "src/scenes/splash_scene.h"

#include <algorithm>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/sprite.h"
#include "engine/ui/animation.h"
#include "engine/ui/particle_system.h"
#include "src/persistence/game_platform.h"
#include "src/screens/ui_builders.h"
#include "src/screens/backdrop_fitter.h"
#include "src/screens/splash_controller.h"

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::KeyInterpolation;
using UB = UIBuilders;

namespace {

constexpr float ART_WIDTH = 17.8f;
constexpr float VIEW_HEIGHT = 10.0f;
constexpr glm::vec3 LOGO_POSITION{0.0f, 1.1f, 0.0f};
constexpr glm::vec3 TITLE_POSITION{0.0f, -2.75f, -0.5f};

// The badge grows out of nothing with a quarter turn, overshoots a little and settles.
void BuildLogo(GameObject* splash) {
    GameObject* logo = UB::Picture("Logo", splash, LOGO_POSITION, "sprites/splash/logo", {4.0f, 4.0f});
    logo->transform.localScale = glm::vec3(0.0f);
    auto clip = std::make_shared<AnimationClip>("LogoIn");
    clip->AddScale("", {{0.0f, glm::vec3(0.0f)},
                        {0.7f, glm::vec3(1.12f), KeyInterpolation::EaseInOut},
                        {1.0f, glm::vec3(0.96f)},
                        {1.2f, glm::vec3(1.0f)}})
        .AddRotation("", {{0.0f, {0.0f, 0.0f, -90.0f}},
                          {0.8f, {0.0f, 0.0f, 6.0f}, KeyInterpolation::EaseInOut},
                          {1.2f, {0.0f, 0.0f, 0.0f}}});
    auto* animation = logo->AddComponent<engine::Animation>();
    animation->AddClip(clip);
    animation->playAutomatically = true;

    // Sparks rising behind the badge.
    GameObject* sparks = GameObject::Create("Sparks", splash);
    sparks->transform.localPosition = LOGO_POSITION + glm::vec3{0.0f, 0.0f, 1.0f};
    auto* particles = sparks->AddComponent<engine::ParticleSystem>();
    particles->sprite = engine::Sprite::Load("sprites/spark");
    particles->rate = 22.0f;
    particles->speed = {2.0f, 3.4f};
    particles->spread = 80.0f;
    particles->lifetime = {1.2f, 2.0f};
    particles->spin = {-120.0f, 120.0f};
    particles->startColor = UB::YELLOW;
    particles->endColor = UB::MAGENTA.WithAlpha(0.25f);
    particles->startSize = 0.45f;
    particles->endSize = 0.15f;
}

// The name drops onto its sign from below; the line under it says what the game is.
void BuildTitle(GameObject* splash) {
    GameObject* title = GameObject::Create("Title", splash);
    title->transform.localPosition = TITLE_POSITION;
    title->transform.localScale = glm::vec3(0.0f);
    UB::Picture("Plate", title, {0.0f, 0.0f, 0.0f}, "sprites/splash/title_plate", {6.2f, 1.42f});
    engine::Text* name = UB::Label("Name", title, {0.0f, 0.04f, 0.0f}, {"DRUMFALL", "game.name"}, 0.82f, UB::YELLOW);
    name->gameObject()->GetComponent<engine::Outline>()->effectColor = Color::FromHex(0x7a1170);
    UB::Label("Tagline", title, {0.0f, -1.1f, 0.0f}, {"a rhythm drum game", "splash.tagline"}, 0.34f, UB::CYAN);

    auto clip = std::make_shared<AnimationClip>("TitleIn");
    clip->AddPosition("", {{0.0f, TITLE_POSITION + glm::vec3{0.0f, -1.6f, 0.0f}},
                           {0.45f, TITLE_POSITION, KeyInterpolation::EaseInOut}})
        .AddScale(
            "",
            {{0.0f, glm::vec3(0.2f)}, {0.45f, glm::vec3(1.08f), KeyInterpolation::EaseInOut}, {0.7f, glm::vec3(1.0f)}});
    title->AddComponent<engine::Animation>()->AddClip(clip);
}

}  // namespace

void SplashScene::Build(engine::Scene& scene) {
    (void)scene;
    engine::Camera::Create()->backgroundColor = Color::FromHex(0x07060f);
    // Sets the game services client up as it is created, before the splash signs in.
    GameObject::Create("GamePlatform")->AddComponent<GamePlatform>();

    const glm::vec2 backdropSize = BackdropFitter::SizeFor({ART_WIDTH, VIEW_HEIGHT});
    UB::Picture("Backdrop", nullptr, {0.0f, 0.0f, 10.0f}, "sprites/splash/backdrop", backdropSize)
        ->AddComponent<BackdropFitter>()
        ->artSize = {ART_WIDTH, VIEW_HEIGHT};

    GameObject* splash = GameObject::Create("Splash");
    BuildLogo(splash);
    BuildTitle(splash);
    auto* controller = splash->AddComponent<SplashController>();
    controller->splashMusic = engine::AudioClip::Load(JINGLE_CLIP);
}
