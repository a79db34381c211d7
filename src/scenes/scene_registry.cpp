#include "src/scenes/scene_registry.h"

#include "engine/core/scene_manager.h"
#include "engine/platform/platform_services.h"
#include "src/scenes/command_line_start.h"
#include "src/scenes/gallery_scene.h"
#include "src/scenes/game_templates.h"
#include "src/scenes/level_scene_stub.h"
#include "src/scenes/start_scene.h"

void SceneRegistry::DefineOptions(engine::Options& options) {
    CommandLineStart::DefineOptions(options);
    engine::platform::PlatformServices::DefineOptions(options);
}

void SceneRegistry::RegisterAll(const engine::Options& options) {
    (void)options;
    engine::SceneManager::Register(FIRST_SCENE, 0, StartScene::Build);
    engine::SceneManager::Register(GalleryScene::NAME, -1, GalleryScene::Build);
    LevelSceneStub::RegisterAll();
    GameTemplates::RegisterAll();
}
