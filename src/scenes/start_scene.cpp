/*
 * Builds a still title card: a camera with a near-black background and one outlined text object,
 * with no input, animation or controller of its own.
 */
#include "src/scenes/start_scene.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/outline.h"
#include "engine/render/text.h"

void StartScene::Build(engine::Scene& scene) {
    (void)scene;
    engine::Camera* camera = engine::Camera::Create();
    camera->backgroundColor = engine::Color::FromHex(0x0c0a16);

    engine::GameObject* title = engine::GameObject::Create("Title");
    auto* text = title->AddComponent<engine::Text>();
    text->text = "Drumfall";
    text->fontSize = 1.6f;
    text->color = engine::Color::FromHex(0xff3df0);
    auto* outline = title->AddComponent<engine::Outline>();
    outline->effectColor = engine::Color::FromHex(0x2a0a4a);
    // The outline reaches 0.08 units, a twentieth of the 1.6 font size.
    outline->effectDistance = {0.08f, 0.08f};
}
