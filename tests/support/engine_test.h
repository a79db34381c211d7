// EngineTest: a fixture that gives each test a clean engine (no objects, scenes, routines or
// input left from another test), a fresh log, time at zero and its own data directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/frame_loop.h"
#include "engine/app/headless_driver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetEngineState();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::Seed(1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("drumfall-test-" + std::string(info->test_suite_name()) + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        engine::ResetEngineState();
        std::filesystem::remove_all(dataDir);
    }

    engine::HeadlessDriver driver;
    std::filesystem::path dataDir;
};
