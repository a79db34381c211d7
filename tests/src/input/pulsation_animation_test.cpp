// The breathing scale keeps going while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "src/core/independent_time.h"
#include "src/input/pulsation_animation.h"
#include "tests/support/engine_test.h"

namespace {

class PulsationAnimationTest : public EngineTest {};

TEST_F(PulsationAnimationTest, ThePulseSwingsBetweenItsScalesWhileTimeIsStopped) {
    engine::GameObject::Create("Clock")->AddComponent<IndependentTime>();
    engine::GameObject* object = engine::GameObject::Create("Badge");
    object->AddComponent<PulsationAnimation>();
    engine::Time::timeScale = 0.0f;  // paused

    float previous = 0.9f;
    int turns = 0;
    int direction = 0;
    for (int frame = 0; frame < 180; ++frame) {
        driver.Step();
        const glm::vec3 scale = object->transform.localScale;
        ASSERT_GE(scale.x, 0.9f - 1e-4f);
        ASSERT_LE(scale.x, 1.0f + 1e-4f);
        ASSERT_FLOAT_EQ(scale.x, scale.y);
        ASSERT_FLOAT_EQ(scale.z, 1.0f);
        const int now = scale.x > previous + 1e-6f ? 1 : scale.x < previous - 1e-6f ? -1 : direction;
        if (direction != 0 && now != direction) ++turns;
        direction = now;
        previous = scale.x;
    }
    EXPECT_GE(turns, 3) << "it breathes in and out, again and again";
}

TEST_F(PulsationAnimationTest, SmoothingNeverOvershootsAndStandsStillWithoutTime) {
    glm::vec3 velocity{0.0f};
    glm::vec3 scale{0.9f, 0.9f, 1.0f};
    const glm::vec3 target{1.0f, 1.0f, 1.0f};
    EXPECT_EQ(PulsationAnimation::SmoothDamp(scale, target, velocity, 0.3f, 0.0f), scale);
    for (int i = 0; i < 200; ++i) {
        scale = PulsationAnimation::SmoothDamp(scale, target, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(scale.x, 1.0f);
    }
    EXPECT_NEAR(scale.x, 1.0f, 1e-3);
    // A long frame (a stall) lands on the target instead of shooting past it.
    scale = {0.9f, 0.9f, 1.0f};
    velocity = glm::vec3(0.0f);
    scale = PulsationAnimation::SmoothDamp(scale, target, velocity, 0.3f, 5.0f);
    EXPECT_LE(scale.x, 1.0f);
}

}  // namespace
