#include "src/scenes/scene_registry.h"

#include "engine/core/scene_manager.h"
#include "src/scenes/gallery_scene.h"
#include "src/scenes/start_scene.h"

void SceneRegistry::DefineOptions(engine::Options& options) { (void)options; }

void SceneRegistry::RegisterAll(const engine::Options& options) {
    (void)options;
    engine::SceneManager::Register(FIRST_SCENE, 0, StartScene::Build);
    engine::SceneManager::Register(GalleryScene::NAME, -1, GalleryScene::Build);
}
