// EngineTest: a fixture that gives each test a new engine context (no objects, scenes, routines,
// input, services or game state left from another test), a fresh log, time at zero and its own
// data directory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/engine_context.h"
#include "engine/core/frame_loop.h"
#include "engine/app/headless_driver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/platform_services.h"
#include "engine/render/font_library.h"
#include "engine/resources/preferences.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::EngineContext::Renew();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::Seed(1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two test runs on one machine out of each other's folders.
        std::string folder = "drumfall-test-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                             std::to_string(getpid());
        std::replace(folder.begin(), folder.end(), '/', '_');  // parameterised tests have slashes
        dataDir = std::filesystem::temp_directory_path() / folder;
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // Saves, analytics and profiles of a test land in its own folder, never the player's.
        engine::Preferences::Load(dataDir);
        engine::platform::PlatformServices::Reset();
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::ResetEngineState();
        engine::platform::PlatformServices::Reset();
        engine::FontLibrary::Shutdown();  // texts measured without a renderer open fonts too
        std::filesystem::remove_all(dataDir);
    }

    engine::HeadlessDriver driver;
    std::filesystem::path dataDir;
};
