#include "src/scenes/start_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

void StartScene::Build(engine::Scene& scene) {
    (void)scene;
    engine::GameObject::Create("Title");
    engine::Log::Info("Drumfall");
}
