#include "src/songs/songs_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "src/core/independent_time.h"
#include "src/input/ui_button_click.h"
#include "src/screens/ui_builders.h"
#include "src/songs/songs_page.h"

namespace {

// The SONGS button: opens the library screen.
class SongsButton : public UIButtonClick {
public:
    void ButtonClick() override {
        UIButtonClick::ButtonClick();
        engine::SceneManager::LoadScene(SongsScene::NAME);
    }
};

}  // namespace

void SongsScene::Build(engine::Scene&) {
    engine::Camera::Create()->backgroundColor = engine::Color::FromHex(0x07060f);
    engine::GameObject::Create("IndependentTime")->AddComponent<IndependentTime>();
    engine::GameObject::Create("SongsPage")->AddComponent<SongsPage>();
}

void SongsScene::Register() { engine::SceneManager::Register(NAME, -1, Build); }

void SongsScene::MakeButton(engine::GameObject* parent, glm::vec3 position) {
    constexpr glm::vec2 SIZE{2.4f, 0.8f};
    engine::World::BeginBatch();
    engine::GameObject* object =
        UIBuilders::ButtonObject("SongsButton", parent, position, "sprites/ui/button_pill_magenta", SIZE);
    UIBuilders::Label("Caption", object, {0.0f, 0.04f, 0.0f}, {"SONGS", "menu.songs"}, SIZE.y * 0.45f);
    object->AddComponent<SongsButton>();
    engine::World::EndBatch();
}
