#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/circle_collider_2d.h"
#include "engine/input/hit_test.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class ColliderTest : public EngineTest {};

TEST_F(ColliderTest, AreasFollowTheirObjectsSizeRotationAndScale) {
    GameObject* sprited = GameObject::Create("Sprited");
    auto* renderer = sprited->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::FromSvgText("bar", "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='100'/>");
    auto* fitted = sprited->AddComponent<BoxCollider2D>();  // no size: the sprite's 4 x 1

    GameObject* boxed = GameObject::Create("Boxed");
    boxed->AddComponent<RectTransform>()->size = {2.0f, 1.0f};
    auto* fromRect = boxed->AddComponent<BoxCollider2D>();

    GameObject* turned = GameObject::Create("Turned");
    turned->transform.localPosition = {10.0f, 0.0f, 0.0f};
    turned->transform.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    turned->transform.localScale = {2.0f, 1.0f, 1.0f};
    auto* rotated = turned->AddComponent<BoxCollider2D>();
    rotated->size = {1.0f, 1.0f};  // 2 wide along its own x, which now points up

    GameObject* round = GameObject::Create("Round");
    auto* circle = round->AddComponent<CircleCollider2D>();
    circle->radius = 1.0f;
    circle->offset = {0.0f, -5.0f};

    struct Case {
        const Collider2D* collider;
        glm::vec3 point;
        bool inside;
    };
    const Case cases[] = {
        {fitted, {1.9f, 0.4f, 0}, true},    {fitted, {2.1f, 0.0f, 0}, false},   {fitted, {0.0f, 0.6f, 0}, false},
        {fromRect, {0.9f, 0.4f, 0}, true},  {fromRect, {1.1f, 0.0f, 0}, false}, {rotated, {10.0f, 0.9f, 0}, true},
        {rotated, {10.6f, 0.0f, 0}, false}, {rotated, {10.4f, -0.9f, 5}, true}, {circle, {0.7f, -5.7f, 0}, true},
        {circle, {0.8f, -5.8f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider->gameObject()->name + " at " + std::to_string(c.point.x) + ", " +
                     std::to_string(c.point.y));
        EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside);
    }
    EXPECT_NEAR(rotated->bounds().size.x, 1.0f, 1e-5);
    EXPECT_NEAR(rotated->bounds().size.y, 2.0f, 1e-5);
}

TEST_F(ColliderTest, ASwitchedOffColliderIsNotHitAndTheOneBelowIsFound) {
    GameObject* below = GameObject::Create("Below");
    below->AddComponent<BoxCollider2D>();
    GameObject* above = GameObject::Create("Above");
    above->AddComponent<SpriteRenderer>()->sortingOrder = 3;
    auto* top = above->AddComponent<BoxCollider2D>();
    EXPECT_EQ(HitTest::AtWorld({0, 0, 0}).target.Get(), above);
    top->SetEnabled(false);
    EXPECT_EQ(HitTest::AtWorld({0, 0, 0}).target.Get(), below);
    EXPECT_FALSE(HitTest::AtWorld({3, 0, 0}).Is2DHit());
}

}  // namespace
