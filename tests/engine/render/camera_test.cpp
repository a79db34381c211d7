#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class CameraTest : public EngineTest {
protected:
    void TearDown() override {
        Screen::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(CameraTest, OrthographicSizeFiveShowsTenUnitsHighAndTheWidthFollowsTheAspect) {
    Camera* camera = Camera::Create();
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0.0f, 0.0f, -100.0f));
    EXPECT_EQ(Camera::main(), camera);

    struct Corner {
        glm::vec3 world;
        glm::vec2 screen;
    };
    const float halfWidth = 5.0f * 1280.0f / 720.0f;
    for (const Corner& c : {Corner{{0, 0, 0}, {640, 360}}, Corner{{-halfWidth, 5, 0}, {0, 0}},
                            Corner{{halfWidth, -5, 0}, {1280, 720}}, Corner{{1, 1, -50}, {640 + 72, 360 - 72}}}) {
        const glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        const glm::vec3 back = camera->ScreenToWorldPoint({c.screen, c.world.z});
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
    }

    Screen::SetSize(1000, 1000);  // a square window: as wide as it is high
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    EXPECT_NEAR(camera->ScreenToWorldPoint({0, 500, 0}).x, -5.0f, 1e-4);
}

TEST_F(CameraTest, AMovedCameraShiftsTheViewAndNoCameraMeansTheDefaultView) {
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::MainView().WorldToScreen({0, 0, 0}), glm::vec2(640, 360));

    Camera* camera = Camera::Create();
    camera->transform()->localPosition = {2.0f, 1.0f, -100.0f};
    EXPECT_EQ(camera->WorldToScreenPoint({2, 1, 0}), glm::vec3(640, 360, 0));
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
