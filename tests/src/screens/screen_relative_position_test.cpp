// ScreenRelativePosition: where each edge puts an object, and when a changed margin takes effect.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "src/screens/screen_relative_position.h"
#include "tests/src/screens/screens_test.h"

using engine::GameObject;

namespace {

class ScreenRelativePositionTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::Screen::SetSize(1000, 500);  // aspect 2: the view is 20 x 10 units
    }

    // A one-unit square whose pivot sits at `pivot` (a fraction of its size from the bottom left).
    static std::shared_ptr<engine::Sprite> Square(glm::vec2 pivot) {
        auto sprite = engine::Sprite::FromSvgText(
            "square",
            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='100' height='100'/></svg>");
        sprite->pivot = pivot;
        return sprite;
    }

    ScreenRelativePosition* Place(HorizontalEdge h, VerticalEdge v, float hMargin, float vMargin, bool withRenderer,
                                  glm::vec2 pivot = {0.5f, 0.5f}, bool enabledWhilePlaying = false) {
        GameObject* object = GameObject::Create("Placed");
        object->transform.localPosition = {-3.0f, -2.0f, 4.0f};  // anywhere: the placement ignores it
        if (withRenderer) object->AddComponent<engine::SpriteRenderer>()->sprite = Square(pivot);
        auto* place = object->AddComponent<ScreenRelativePosition>();
        place->horizontalEdge = h;
        place->verticalEdge = v;
        place->horizontalMargin = hMargin;
        place->verticalMargin = vMargin;
        place->enabledWhilePlaying = enabledWhilePlaying;
        return place;
    }
};

TEST_F(ScreenRelativePositionTest, EdgesPlaceTheObjectByItsBoundsInsideTheView) {
    struct Case {
        const char* name;
        HorizontalEdge h;
        VerticalEdge v;
        float hMargin, vMargin;
        bool withRenderer;
        glm::vec2 pivot;
        glm::vec2 camera;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"top right, 1 x 1 bounds",
         HorizontalEdge::TOP,
         VerticalEdge::RIGHT,
         0.5f,
         0.3f,
         true,
         {0.5f, 0.5f},
         {0, 0},
         {9.2f, 4.0f, 4.0f}},
        {"centre on both axes",
         HorizontalEdge::CENTER,
         VerticalEdge::CENTER,
         0.7f,
         -1.2f,
         true,
         {0.5f, 0.5f},
         {3, 2},
         {3.0f - 1.2f, 2.0f + 0.7f, 4.0f}},
        {"top without a renderer: the pivot",
         HorizontalEdge::TOP,
         VerticalEdge::CENTER,
         0.5f,
         0.0f,
         false,
         {0.5f, 0.5f},
         {0, 0},
         {0.0f, 4.5f, 4.0f}},
        {"bottom left, 1 x 1 bounds",
         HorizontalEdge::BOTTOM,
         VerticalEdge::LEFT,
         0.2f,
         0.4f,
         true,
         {0.5f, 0.5f},
         {0, 0},
         {-10.0f + 0.4f + 0.5f, -5.0f + 0.2f + 0.5f, 4.0f}},
        // The coordinate that is placed follows the camera even when the other one is left alone.
        {"right only, camera moved",
         HorizontalEdge::NONE,
         VerticalEdge::RIGHT,
         0.0f,
         0.3f,
         true,
         {0.5f, 0.5f},
         {3, 1},
         {3.0f + 10.0f - 0.3f - 0.5f, -2.0f, 4.0f}},
        // A picture hanging from its bottom left corner still ends inside the top right corner.
        {"top right, pivot at the bottom left",
         HorizontalEdge::TOP,
         VerticalEdge::RIGHT,
         0.5f,
         0.3f,
         true,
         {0.0f, 0.0f},
         {0, 0},
         {10.0f - 0.3f - 1.0f, 5.0f - 0.5f - 1.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform()->localPosition = {c.camera, engine::Camera::DEFAULT_Z};
        ScreenRelativePosition* place = Place(c.h, c.v, c.hMargin, c.vMargin, c.withRenderer, c.pivot);
        clock.Step();  // the first frame's late pass
        const glm::vec3 at = place->transform()->position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_EQ(at.z, c.expected.z) << "depth is never touched";
        EXPECT_FALSE(place->enabled()) << "switched off after its first check";
        engine::World::DestroyImmediate(place->gameObject());
    }
}

TEST_F(ScreenRelativePositionTest, AChangedMarginMovesTheObjectWhenTheComponentLooksAgain) {
    struct Case {
        const char* name;
        bool enabledWhilePlaying;
        double changeAfter;  // seconds after the first placement
        double thenWait;     // seconds before looking
        bool movedWithoutRefresh;
    };
    const Case cases[] = {
        {"checking every frame: the same frame's late pass", true, 2.0, 0.0, true},
        {"switched off: not until RefreshPosition", false, 2.0, 1.0, false},
        {"switched off, changed before the one-second recheck", false, 0.3, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRelativePosition* place =
            Place(HorizontalEdge::TOP, VerticalEdge::NONE, 0.5f, 0.0f, false, {0.5f, 0.5f}, c.enabledWhilePlaying);
        clock.Step();
        EXPECT_FLOAT_EQ(place->transform()->position().y, 4.5f);
        Run(c.changeAfter);
        place->horizontalMargin = 1.5f;
        clock.Step();
        Run(c.thenWait);
        EXPECT_FLOAT_EQ(place->transform()->position().y, c.movedWithoutRefresh ? 3.5f : 4.5f);
        place->RefreshPosition();
        EXPECT_FLOAT_EQ(place->transform()->position().y, 3.5f);
        engine::World::DestroyImmediate(place->gameObject());
    }
}

TEST_F(ScreenRelativePositionTest, AWindowThatChangesShapeReplacesEvenASwitchedOffComponent) {
    ScreenRelativePosition* place = Place(HorizontalEdge::TOP, VerticalEdge::RIGHT, 0.5f, 0.3f, true);
    clock.Step();
    Run(2.0);
    ASSERT_FALSE(place->enabled());
    EXPECT_NEAR(place->transform()->position().x, 9.2f, 1e-4);
    engine::Screen::SetSize(1280, 720);  // 16:9: the view is 17.8 x 10
    EXPECT_NEAR(place->transform()->position().x, 5.0f * 16.0f / 9.0f - 0.8f, 1e-4);
    EXPECT_NEAR(place->transform()->position().y, 4.0f, 1e-4);
    engine::Screen::SetSize(1024, 768);  // 4:3: the camera shows more height, the width stays
    EXPECT_NEAR(place->transform()->position().x, 5.0f * 16.0f / 9.0f - 0.8f, 1e-4);
    EXPECT_NEAR(place->transform()->position().y, 5.0f * 4.0f / 3.0f - 1.0f, 1e-4);
    engine::World::DestroyImmediate(place->gameObject());
    engine::Screen::SetSize(1000, 500);  // nothing left to place: no handler runs
}

}  // namespace
