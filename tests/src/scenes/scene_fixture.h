// SceneTest: GameTest plus what the tests of whole scenes share: the build's generated resources and
// the authored art, the links list, the preferences store in the test's own folder and a ticker for
// the device services at step 1 of every frame. Its one tear-down undoes all of that, and also
// leaves time running and the game's own scene list registered, whatever the test left behind.
#pragma once

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/core/subsystem.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/gesture_system.h"
#include "engine/platform/link_service.h"
#include "engine/platform/platform_services.h"
#include "engine/resources/preferences.h"
#include "engine/resources/resources.h"
#include "src/input/links_config.h"
#include "src/scenes/scene_registry.h"
#include "tests/src/core/game_test.h"

class SceneTest : public GameTest {
protected:
    // Call from SetUp after GameTest::SetUp, with the ticker the scenes need.
    void SetUpScenes(std::unique_ptr<engine::Subsystem> ticker) {
        engine::Resources::SetRoots({DRUMFALL_BINARY_DIR "/resources", DRUMFALL_SOURCE_DIR "/assets"});
        LinksConfig::Reload();
        engine::Preferences::Load(dataDir);
        services = ticker.get();
        engine::FrameLoop::AddSubsystem(std::move(ticker));
    }
    void TearDown() override {
        engine::Time::timeScale = 1.0f;  // a test may end inside a pause
        engine::platform::LinkService::SetOpener({});
        if (services) engine::FrameLoop::RemoveSubsystem(services);
        services = nullptr;
        engine::platform::PlatformServices::Reset();
        engine::GestureSystem::Reset();
        engine::SceneManager::ClearRegistry();
        SceneRegistry::RegisterAll(engine::Options{});
        engine::Resources::SetRoots({});
        LinksConfig::Reload();
        GameTest::TearDown();
    }

    engine::Subsystem* services = nullptr;
};
