// BackdropFitter: the backdrop covers the view at every window shape, and follows a window that
// changes shape while the scene is shown.
#include "src/screens/backdrop_fitter.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_test.h"

namespace {

class BackdropFitterTest : public EngineTest {
protected:
    void TearDown() override {
        engine::Screen::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(BackdropFitterTest, CoversTheViewAndFollowsAResize) {
    engine::Camera::Create();
    auto* picture = engine::GameObject::Create("Backdrop")->AddComponent<engine::SpriteRenderer>();
    picture->gameObject()->AddComponent<BackdropFitter>()->artSize = {17.8f, 10.0f};
    struct Case {
        int width, height;
        glm::vec2 size;
    };
    const float tall = 10.0f * (16.0f / 9.0f) / (4.0f / 3.0f);  // the 4:3 view's height
    const Case cases[] = {
        {1280, 720, {17.8f, 10.0f}},                 // as drawn
        {2560, 1080, {10.0f * 2560 / 1080, 10.0f}},  // stretched sideways
        {1024, 768, {17.8f * tall / 10.0f, tall}},   // scaled evenly, its sides cut
        {720, 1280, {17.8f * tall / 10.0f, tall}},   // the 4:3 view between bars
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.width, c.height);
        driver.Step();
        EXPECT_NEAR(picture->size.x, c.size.x, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(picture->size.y, c.size.y, 1e-3) << c.width << "x" << c.height;
        const engine::CameraView view = engine::Camera::MainView();
        EXPECT_GE(picture->size.x + 1e-3, 2.0f * view.orthographicSize * view.aspect());
        EXPECT_GE(picture->size.y + 1e-3, 2.0f * view.orthographicSize);
    }
}

}  // namespace
