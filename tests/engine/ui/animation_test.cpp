/*
 * Plays keyframe clips on real game objects and checks the animated properties after a known
 * number of frames. A clip holds tracks for position, rotation, scale, colour and active state;
 * Animation plays clips by name, and Animator adds named states that can lead on to another state.
 * The shared clip changes evenly over one second, so one helper can compute the expected values
 * for any time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/animation.h"
#include "engine/ui/animator.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// The driver steps 1/60 s; a clip one second long lasts 60 frames.
class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Root");
        sprite = root->AddComponent<SpriteRenderer>();
        child = GameObject::Create("Child", root);
        animation = root->AddComponent<Animation>();
    }

    static std::shared_ptr<AnimationClip> Clip(const char* name, WrapMode wrap = WrapMode::Once) {
        auto clip = std::make_shared<AnimationClip>(name, wrap);
        // An empty path targets the object that holds the Animation, and "Child" targets its child
        // by name. The active track switches at its keys instead of blending, so the child is off
        // from 0.4 up to but not including 0.7.
        clip->AddPosition("", {{0.0f, {0, 0, 0}}, {1.0f, {4, 2, 0}}})
            .AddRotation("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}})
            .AddScale("Child", {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 1}}})
            .AddColor("", {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{0, 0, 1, 0}}})
            .AddActive("Child", {{0.0f, true}, {0.4f, false}, {0.7f, true}});
        return clip;
    }

    // The formulas mirror the keys in Clip. At t = 0.5 the position is (2, 1), the rotation 45
    // degrees, the child's scale 2, red and alpha 0.5, and the child is inactive. Its scale must
    // keep changing even then.
    void ExpectAt(float t) {
        SCOPED_TRACE("t = " + std::to_string(t));
        EXPECT_NEAR(root->transform.localPosition.x, 4.0f * t, 1e-3);
        EXPECT_NEAR(root->transform.localPosition.y, 2.0f * t, 1e-3);
        EXPECT_NEAR(root->transform.localEulerAngles().z, 90.0f * t, 1e-2);
        EXPECT_NEAR(child->transform.localScale.x, 1.0f + 2.0f * t, 1e-3);
        EXPECT_NEAR(sprite->color.r, 1.0f - t, 1e-3);
        EXPECT_NEAR(sprite->color.a, 1.0f - t, 1e-3);
        EXPECT_EQ(child->activeSelf(), t < 0.4f || t >= 0.7f);
    }

    GameObject* root;
    GameObject* child;
    SpriteRenderer* sprite;
    Animation* animation;
};

TEST_F(AnimationTest, EveryTrackHasItsValuesAtTheStartTheMiddleAndTheEnd) {
    animation->AddClip(Clip("Move"));
    EXPECT_FLOAT_EQ(animation->ClipLength("Move"), 1.0f);
    ASSERT_TRUE(animation->Play("Move"));
    ExpectAt(0.0f);  // the first key shows at once, for the rest of the frame in which Play was called
    // The steps add up to 30, 48 and 60 frames, which is 0.5, 0.8 and 1.0 seconds. The middle stop
    // at 0.8 lies after the child is switched on again.
    driver.Step(30);
    ExpectAt(0.5f);
    EXPECT_TRUE(animation->IsPlaying());
    driver.Step(18);
    ExpectAt(0.8f);
    driver.Step(12);
    ExpectAt(1.0f);
    EXPECT_FALSE(animation->IsPlaying());
    driver.Step(10);
    ExpectAt(1.0f);  // a finished clip leaves the last values in place
}

TEST_F(AnimationTest, LoopWrapsStopHaltsWhereItIsAndPausedTimeStopsAScaledClip) {
    animation->AddClip(Clip("Loop", WrapMode::Loop));
    animation->Play("Loop");
    // 75 frames are 1.25 seconds, so the clip is a quarter into its second pass.
    driver.Step(75);
    ExpectAt(0.25f);
    EXPECT_TRUE(animation->IsPlaying("Loop"));

    Time::timeScale = 0.0f;
    driver.Step(10);
    ExpectAt(0.25f);
    animation->useUnscaledTime = true;  // a pause menu's animation keeps going
    // 15 frames add 0.25 seconds of unscaled time, continuing from the held 0.25 and not jumping
    // ahead by the paused frames.
    driver.Step(15);
    ExpectAt(0.5f);

    animation->Stop();
    driver.Step(10);
    EXPECT_FALSE(animation->IsPlaying());
    ExpectAt(0.5f);
}

TEST_F(AnimationTest, ClipsKeepTheirOrderTheFirstIsTheDefaultAndUnknownNamesAreRefused) {
    animation->AddClip(Clip("Hit0"));
    animation->AddClip(Clip("Hit1"));
    animation->AddClip(Clip("Hit2"));
    ASSERT_EQ(animation->GetClipCount(), 3);
    EXPECT_EQ(animation->GetClipAt(2)->name, "Hit2");
    // Indices start at 0, so 3 is one past the last clip and gives null.
    EXPECT_EQ(animation->GetClipAt(3), nullptr);
    // Without a name, Play takes the clip that was added first.
    ASSERT_TRUE(animation->Play());
    EXPECT_TRUE(animation->IsPlaying("Hit0"));

    EXPECT_FALSE(animation->Play("Nope"));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Nope"), 1);
    EXPECT_TRUE(animation->IsPlaying("Hit0")) << "a refused Play leaves the running clip alone";
}

TEST_F(AnimationTest, AnAnimationThatPlaysAutomaticallyStartsWithItsObject) {
    GameObject* other = GameObject::Create("Intro");
    auto* intro = other->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>("Intro");
    clip->AddPosition("", {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}});
    intro->AddClip(clip);
    intro->playAutomatically = true;
    driver.Step(1 + 15);  // it starts in its first frame, which shows the first key
    // After the starting frame, 15 frames are 0.25 seconds, half of this 0.5-second clip, so y is
    // half of 1.
    EXPECT_NEAR(other->transform.localPosition.y, 0.5f, 1e-3);
}

TEST_F(AnimationTest, AnAnimatorPlaysStatesAndMovesOnToTheNextWhenOneEnds) {
    auto* animator = GameObject::Create("Characters")->AddComponent<Animator>();
    auto idle = std::make_shared<AnimationClip>("Idle", WrapMode::Loop);
    idle->AddPosition("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
    auto enter = std::make_shared<AnimationClip>("Enter");
    enter->AddPosition("", {{0.0f, {-5, 0, 0}}, {0.5f, {0, 0, 0}}});
    animator->AddState("Idle", idle);
    // The third argument names the state to enter when this clip ends. Idle has none and loops, so
    // it simply keeps running.
    animator->AddState("Enter", enter, "Idle");
    driver.Step();
    EXPECT_EQ(animator->currentState(), "Idle") << "the first state is the default";

    ASSERT_TRUE(animator->Play("Enter"));
    // No step has run since Play, so the first key must have been applied by Play itself.
    EXPECT_FLOAT_EQ(animator->transform()->localPosition.x, -5.0f);
    driver.Step(15);
    EXPECT_NEAR(animator->transform()->localPosition.x, -2.5f, 1e-3);
    // These frames complete the half second of Enter, at which point the animator moves on to Idle
    // without another Play.
    driver.Step(15);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Exit was not added as a state, so it is refused.
    EXPECT_FALSE(animator->Play("Exit"));
}

}  // namespace
