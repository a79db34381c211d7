/*
 * Checks the mapping between world units and pixels in both directions, and how the view adapts to
 * the shape of the window. The first and last tests go through a Camera on the screen, which
 * starts at 1280 x 720; the middle one calls CameraView::Fit with a table of window sizes. The
 * orthographic size is half the visible height, so size 5 shows ten units, or 72 pixels a unit at
 * 720 rows. Screen y grows downwards while world y grows upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class CameraTest : public EngineTest {
protected:
    // The screen size is shared by the whole process and the first test changes it, so it is put
    // back before the next test starts.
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
    // 5 x 1280 / 720 is about 8.889 units from the centre to the left or right edge.
    const float halfWidth = 5.0f * 1280.0f / 720.0f;
    // The last point is one unit right and up, so 72 pixels from the centre on both axes: (712,
    // 288). Its z of -50 has no effect, as an orthographic view does not shrink with distance.
    for (const Corner& c : {Corner{{0, 0, 0}, {640, 360}}, Corner{{-halfWidth, 5, 0}, {0, 0}},
                            Corner{{halfWidth, -5, 0}, {1280, 720}}, Corner{{1, 1, -50}, {640 + 72, 360 - 72}}}) {
        const glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        const glm::vec3 back = camera->ScreenToWorldPoint({c.screen, c.world.z});
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
    }

    Screen::SetSize(2560, 1080);  // 21:9: the height stays, the width grows
    EXPECT_FLOAT_EQ(camera->aspect(), 2560.0f / 1080.0f);
    // The left edge at mid-height: 5 x 2560 / 1080 gives about -11.85, against -8.89 at 16:9.
    EXPECT_NEAR(camera->ScreenToWorldPoint({0, 540, 0}).x, -5.0f * 2560.0f / 1080.0f, 1e-3);
}

TEST_F(CameraTest, NarrowWindowsKeepTheDesignedWidthAndThoseBelowFourToThreeGetBars) {
    struct Case {
        int width, height;
        float size;        // half the visible height
        glm::vec2 origin;  // of the drawn rectangle
        int viewWidth, viewHeight;
    };
    // Half the height at which a 4:3 view is as wide as the 16:9 one: 5 x 1.778 / 1.333 is about
    // 6.667, and 6.667 x 1.333 gives back 8.889.
    const float fourThree = 5.0f * (16.0f / 9.0f) / (4.0f / 3.0f);
    // Below 4:3 the view's height is three quarters of the window's width and the rest is split
    // into two bars. For 1280 x 1024 that is 960 rows with 64 left over, so the view starts at y
    // 32; for 720 x 1280 it is 540 rows, starting at (1280 - 540) / 2 = 370.
    const Case cases[] = {
        {1280, 720, 5.0f, {0, 0}, 1280, 720},         {1920, 1080, 5.0f, {0, 0}, 1920, 1080},
        {2560, 1080, 5.0f, {0, 0}, 2560, 1080},       {1024, 768, fourThree, {0, 0}, 1024, 768},
        {1280, 1024, fourThree, {0, 32}, 1280, 960},  // 5:4, a little narrower than 4:3
        {720, 1280, fourThree, {0, 370}, 720, 540},   // portrait: the 4:3 view, centred
        {1000, 1000, fourThree, {0, 125}, 1000, 750},
    };
    for (const Case& c : cases) {
        const CameraView view = CameraView::Fit({0, 0}, 5.0f, c.width, c.height, Camera::shape);
        EXPECT_NEAR(view.orthographicSize, c.size, 1e-4) << c.width << "x" << c.height;
        EXPECT_EQ(view.origin, c.origin) << c.width << "x" << c.height;
        EXPECT_EQ(view.pixelWidth, c.viewWidth) << c.width << "x" << c.height;
        EXPECT_EQ(view.pixelHeight, c.viewHeight) << c.width << "x" << c.height;
        // The designed 16:9 area is always wholly in view.
        EXPECT_GE(view.orthographicSize * view.aspect(), 5.0f * 16.0f / 9.0f - 1e-3) << c.width << "x" << c.height;
        // A point and its screen position map to each other through the bars' offset.
        const glm::vec2 corner = view.WorldToScreen({-view.orthographicSize * view.aspect(), view.orthographicSize, 0});
        EXPECT_NEAR(corner.x, c.origin.x, 1e-2);
        EXPECT_NEAR(corner.y, c.origin.y, 1e-2);
        const glm::vec3 back = view.ScreenToWorld(corner);
        EXPECT_NEAR(back.y, view.orthographicSize, 1e-3);
    }
    // A shape of zeros switches off both the kept width and the bars, so the square window is
    // filled and the size stays 5.
    const CameraView plain = CameraView::Fit({0, 0}, 5.0f, 1000, 1000, ViewShape{0.0f, 0.0f});
    EXPECT_FLOAT_EQ(plain.orthographicSize, 5.0f) << "with the rules off the view is the window";
    EXPECT_EQ(plain.pixelHeight, 1000);
}

TEST_F(CameraTest, AMovedCameraShiftsTheViewAndNoCameraMeansTheDefaultView) {
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::MainView().WorldToScreen({0, 0, 0}), glm::vec2(640, 360));

    Camera* camera = Camera::Create();
    // The point the camera stands over lands in the middle of the screen.
    camera->transform()->localPosition = {2.0f, 1.0f, -100.0f};
    EXPECT_EQ(camera->WorldToScreenPoint({2, 1, 0}), glm::vec3(640, 360, 0));
    // An inactive camera no longer counts as the main one, although the object still exists.
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
