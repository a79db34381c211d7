// ScreensTest: a game test for the screens' building blocks: the game's templates, the authored
// art, a camera, an IndependentTime (the popups' clock) and a driver on a step of 1/64 s, so the
// animation lengths (0.15 s, 0.2 s, 0.5 s) fall on known frames. Touch helpers work in world units.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/app/headless_driver.h"
#include "engine/core/game_object.h"
#include "engine/input/gesture_system.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/resources/resources.h"
#include "src/core/independent_time.h"
#include "src/input/links_config.h"
#include "tests/src/core/game_test.h"

class ScreensTest : public GameTest {
protected:
    static constexpr double STEP = 1.0 / 64.0;

    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoots({DRUMFALL_SOURCE_DIR "/assets"});
        LinksConfig::Reload();
        IndependentTime::deltaTime = 0.0f;
        camera = engine::Camera::Create();
        engine::GameObject::Create("IndependentTime")->AddComponent<IndependentTime>();
        clock.Step(2);  // the clocks have a frame behind them
    }
    void TearDown() override {
        engine::GestureSystem::Reset();
        engine::Screen::Reset();
        engine::Resources::SetRoots({});
        LinksConfig::Reload();
        GameTest::TearDown();
    }

    // Frames covering `seconds` of real time.
    void Run(double seconds) { clock.RunSeconds(seconds); }

    static glm::vec2 Px(glm::vec2 world) { return engine::Camera::MainView().WorldToScreen({world, 0.0f}); }

    // A press at `from`, moved through `path`, released at its last point (or where it began).
    void Touch(glm::vec2 from, const std::vector<glm::vec2>& path = {}) {
        const glm::vec2 start = Px(from);
        clock.PointerDown(1, start.x, start.y);
        clock.Step();
        glm::vec2 end = start;
        for (glm::vec2 p : path) {
            end = Px(p);
            clock.PointerMove(1, end.x, end.y);
            clock.Step();
        }
        clock.PointerUp(1, end.x, end.y);
        clock.Step();
    }

    engine::HeadlessDriver clock{STEP};
    engine::Camera* camera = nullptr;
};
