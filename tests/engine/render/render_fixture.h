// RenderTest: an engine test with a headless render system running (software renderer, 1280 x 720
// offscreen), so each driver step draws a frame that the test can read back.
#pragma once

#include <memory>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/input/gesture_system.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "tests/support/engine_test.h"

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRenderer(engine::Options{});
    }
    void TearDown() override {
        engine::FrameLoop::ShutdownSubsystems();
        engine::GestureSystem::Reset();
        engine::RenderSystem::SetHalfResolutionTextures(false);
        EngineTest::TearDown();
    }

    void StartRenderer(engine::Options options) {
        options.DefineEngineOptions();
        auto system = std::make_unique<engine::RenderSystem>();
        ASSERT_TRUE(system->Init(options, true));
        system->SetDrawing(true);  // a headless run draws only for screenshots; tests read every frame
        render = system.get();
        engine::FrameLoop::AddSubsystem(std::move(system));
    }

    // A plain square of one colour, `units` world units wide (no anti-aliased edge inside).
    static std::shared_ptr<engine::Sprite> Square(const std::string& color, float units = 1.0f) {
        const std::string svg =
            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
            "<rect width='100' height='100' fill='" +
            color + "'/></svg>";
        return engine::Sprite::FromSvgText("square", svg, 100.0f / units);
    }

    static glm::ivec2 PixelOf(const glm::vec3& world) {
        const glm::vec2 p = engine::Camera::MainView().WorldToScreen(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // 0xRRGGBB of a pixel of the last frame.
    uint32_t Rgb(const engine::Image& frame, glm::ivec2 at) const { return frame.At(at.x, at.y) & 0xffffff; }

    engine::RenderSystem* render = nullptr;
};
