// MenuTest: the game's test set-up with the real splash, main menu and about scenes, the authored
// art and the generated sounds, a link service that records instead of opening, the device
// services ticked every frame, and stand-in level scenes for levels 1 and 2 that only say they
// were built (the other levels have no scene here). Touch and key helpers work on scene paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/core/subsystem.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/gesture_system.h"
#include "engine/platform/link_service.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/render/camera.h"
#include "engine/resources/preferences.h"
#include "engine/resources/resources.h"
#include "src/core/constants.h"
#include "src/input/links_config.h"
#include "src/scenes/about_us_scene.h"
#include "src/scenes/main_menu_scene.h"
#include "src/scenes/scene_registry.h"
#include "src/scenes/splash_scene.h"
#include "src/screens/main_menu_controller.h"
#include "tests/src/scenes/scene_fixture.h"

// Advances the device services at step 1 of every frame, as the program's subsystem does.
class ServicesTicker : public engine::Subsystem {
public:
    const char* Name() const override { return "services ticker"; }
    bool Init(const engine::Options&, bool) override { return true; }
    void AdvanceTime(double realDelta) override { engine::platform::PlatformServices::Tick(realDelta); }
};

class MenuTest : public SceneTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SetUpScenes(std::make_unique<ServicesTicker>());
        engine::platform::LinkService::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });

        // Exactly the scenes of these tests; TearDown puts the game's own list back.
        engine::SceneManager::ClearRegistry();
        engine::SceneManager::Register(SplashScene::NAME, SplashScene::BUILD_INDEX, SplashScene::Build);
        engine::SceneManager::Register(MainMenuScene::NAME, MainMenuScene::BUILD_INDEX, MainMenuScene::Build);
        engine::SceneManager::Register(AboutUsScene::NAME, AboutUsScene::BUILD_INDEX, AboutUsScene::Build);
        for (int level : {1, 2}) {
            const std::string name(Constants::ScenesNames::OfLevel(level));
            engine::SceneManager::Register(name, 1 + level, [this, name](engine::Scene&) {
                engine::Camera::Create();
                built.push_back(name);
            });
        }
    }
    // Every scene of the game instead of the stand-ins, with no sponsor breaks to get in the way.
    static void UseTheGamesScenes() {
        engine::SceneManager::ClearRegistry();
        SceneRegistry::RegisterAll(engine::Options{});
        engine::platform::PlatformServices::InstallAds(
            std::make_unique<engine::platform::SponsorBreakAds>(engine::platform::SponsorBreakAds::Availability::Off));
    }
    // Whether tools/assetgen has written the sounds into this build folder.
    static bool SoundsBuilt() {
        return std::filesystem::exists(DRUMFALL_BINARY_DIR "/resources/Resources/Sounds/MenuMusic.ogg");
    }

    // Loads a scene and runs the frame that builds and starts it.
    void Open(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        driver.Step();
    }
    // The menu as a player meets it after the splash: its first visit is over.
    void OpenMenuAgain() {
        manager()->isFirstShowMenuAfterSplash = false;
        Open(MainMenuScene::NAME);
    }
    void FinishIntro() { driver.RunSeconds(IntroSeconds() + 0.05); }
    double IntroSeconds() const { return menu()->mainAnimation->ClipLength() + MainMenuController::INTRO_EXTRA_DELAY; }

    MainMenuController* menu() const { return engine::FindObjectOfType<MainMenuController>(); }
    engine::GameObject* Part(const char* name) const {
        return menu()->gameObject()->Find(std::string("Menu/Canvas/") + name);
    }
    // The name of the part on show.
    std::string Shown() const {
        for (const char* name : {"MainMenu", "Difficulty", "Levels"}) {
            if (Part(name)->activeSelf()) return name;
        }
        return "none";
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }

    // A tap (press and release) on the object at `path` from a root of the scene.
    void Tap(const std::string& path) {
        engine::GameObject* object = engine::GameObject::FindInScenes(path);
        ASSERT_NE(object, nullptr) << path;
        const glm::vec2 at = engine::Camera::MainView().WorldToScreen(object->transform.position());
        driver.PointerDown(1, at.x, at.y);
        driver.Step();
        driver.PointerUp(1, at.x, at.y);
        driver.Step();
    }
    // A tap on a button of one of the menu's parts ("MainMenu/CareerButton").
    void TapMenu(const std::string& path) { Tap("MainMenu/Menu/Canvas/" + path); }
    void Back() {
        driver.KeyDown(engine::Key::Escape);
        driver.Step();
        driver.KeyUp(engine::Key::Escape);
        driver.Step();
    }

    std::vector<std::string> opened;
    std::vector<std::string> built;
};
