#include "src/scenes/scene_registry.h"

#include "engine/core/scene_manager.h"
#include "engine/platform/platform_services.h"
#include "src/devices/device_input.h"
#include "src/practice/practice_start.h"
#include "src/devices/devices_scene.h"
#include "src/localization/localization_manager.h"
#include "src/scenes/about_us_scene.h"
#include "src/scenes/command_line_start.h"
#include "src/scenes/gallery_scene.h"
#include "src/scenes/game_templates.h"
#include "src/scenes/level1_garage_scene.h"
#include "src/scenes/level2_club_scene.h"
#include "src/scenes/level3_party_scene.h"
#include "src/scenes/level4_techno_scene.h"
#include "src/scenes/level5_ibiza_scene.h"
#include "src/scenes/main_menu_scene.h"
#include "src/scenes/scores_scene.h"
#include "src/songs/songs_scene.h"
#include "src/scenes/more_apps_scene.h"
#include "src/scenes/splash_scene.h"
#include "src/songs/songs_command.h"

void SceneRegistry::DefineOptions(engine::Options& options) {
    CommandLineStart::DefineOptions(options);
    DeviceInput::DefineOptions(options);
    PracticeStart::DefineOptions(options);
    engine::platform::PlatformServices::DefineOptions(options);
    SongsCommand::DefineOptions(options);
    LocalizationManager::DefineOptions(options);
    MoreAppsScene::DefineOptions(options);
}

void SceneRegistry::RegisterAll(const engine::Options& options) {
    LocalizationManager::Configure(options);
    engine::SceneManager::Register(SplashScene::NAME, SplashScene::BUILD_INDEX, SplashScene::Build);
    engine::SceneManager::Register(MainMenuScene::NAME, MainMenuScene::BUILD_INDEX, MainMenuScene::Build);
    engine::SceneManager::Register(GalleryScene::NAME, -1, GalleryScene::Build);
    Level1GarageScene::Register();
    Level3PartyScene::Register();
    Level2ClubScene::Register();
    Level4TechnoScene::Register();
    Level5IbizaScene::Register();
    engine::SceneManager::Register(ScoresScene::NAME, ScoresScene::BUILD_INDEX, ScoresScene::Build);
    MoreAppsScene::Register(options);
    engine::SceneManager::Register(AboutUsScene::NAME, AboutUsScene::BUILD_INDEX, AboutUsScene::Build);
    DevicesScene::Register();
    SongsScene::Register();
    GameTemplates::RegisterAll();
}
