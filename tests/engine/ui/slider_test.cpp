/*
 * Drives a slider with simulated pointer input and direct calls, and checks its value, its handle
 * position and the change events it raises. Pointer positions are given in world units and
 * converted to screen pixels through the camera. Events are collected in the fixture's list, so a
 * missing or extra notification shows up as a wrong length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/gesture_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

glm::vec2 Px(float worldX, float worldY) { return Camera::MainView().WorldToScreen({worldX, worldY, 0.0f}); }

class SliderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* object = GameObject::Create("Slider");
        object->transform.localPosition = {1.0f, -2.0f, 0.0f};
        knob = GameObject::Create("Handle", object);
        slider = object->AddComponent<Slider>();
        slider->length = 4.0f;  // world x from -1 to 3
        slider->handle = knob;
        slider->onValueChanged.Add([this](float v) { values.push_back(v); });
    }
    void TearDown() override {
        // Clears gesture state so that a press or drag cannot carry over into the next test.
        GestureSystem::Reset();
        EngineTest::TearDown();
    }

    Slider* slider;
    GameObject* knob;
    std::vector<float> values;
};

TEST_F(SliderTest, PressingJumpsToThePointAndDraggingFollowsThePointer) {
    // World x 0 is 1 unit from the left end at -1, and 1 / 4 gives 0.25. The handle's local x is
    // measured from the centre: (0.25 - 0.5) x 4 = -1.
    driver.PointerDown(0, Px(0.0f, -2.0f).x, Px(0.0f, -2.0f).y);  // a quarter along the track
    driver.Step();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    EXPECT_NEAR(knob->transform.localPosition.x, -1.0f, 1e-4);

    // The pointer is also 0.3 below the track, which must not matter. The moves give 0.5, 0.75, no
    // change and 1; with the press that makes four events.
    for (float x : {1.0f, 2.0f, 2.0f, 9.0f}) {  // the pan starts with the first step; beyond the end clamps
        driver.PointerMove(0, Px(x, -2.3f).x, Px(x, -2.3f).y);
        driver.Step();
    }
    driver.PointerUp(0, Px(9.0f, -2.3f).x, Px(9.0f, -2.3f).y);
    driver.Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    ASSERT_EQ(values.size(), 4u) << "one event per change, none for a move that changes nothing";
    EXPECT_NEAR(values[1], 0.5f, 1e-4);
    EXPECT_NEAR(values[2], 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(values[3], 1.0f);
}

TEST_F(SliderTest, SetValueClampsAndRaisesOnlyForARealChange) {
    slider->SetValue(0.4f);
    slider->SetValue(0.4f);
    // -2 is clamped to 0, which differs from 0.4 and so raises the second event.
    slider->SetValue(-2.0f);
    slider->SetValueWithoutNotify(0.9f);
    EXPECT_EQ(values, (std::vector<float>{0.4f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.9f);
    // The silent change still moves the handle: (0.9 - 0.5) x 4 = 1.6.
    EXPECT_NEAR(knob->transform.localPosition.x, 1.6f, 1e-4);

    slider->interactable = false;
    // This presses the left end, which would set 0 if the slider still reacted.
    driver.PointerDown(0, Px(-1.0f, -2.0f).x, Px(-1.0f, -2.0f).y);
    driver.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.9f);
}

}  // namespace
