// The arc carousel on its own: the shape of items along the arc (scale, height, alpha) and where
// it stops, a single item in the middle, a row narrower than its touch area that does not move,
// and the wrap-around of items past either end and back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/camera.h"
#include "src/moreapps/arc_list_item.h"
#include "src/moreapps/more_apps_arc_horizontal_list.h"
#include "tests/support/engine_test.h"

namespace {

// An item that remembers the tint the list gave it.
class TintedItem : public ArcListItem {
public:
    void ChangeAlphaSprite(const engine::Color& newColor) override { tint = newColor; }
    engine::Color tint{0.0f, 0.0f, 0.0f, 0.0f};
};

class CarouselTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Camera::Create();
        s = MoreAppsList::screenWidth();
    }
    MoreAppsArcHorizontalList* MakeList(int items, ArcListStyle style = ArcListStyle::MIDDLE) {
        engine::GameObject* object = engine::GameObject::Create("List");
        object->AddComponent<engine::BoxCollider2D>()->size = {s, 6.0f};
        object->AddComponent<engine::PressGesture>();
        object->AddComponent<engine::ReleaseGesture>();
        object->AddComponent<engine::PanGesture>();
        engine::GameObject::Create("Container", object);
        auto* list = object->AddComponent<MoreAppsArcHorizontalList>();
        list->arcListStyle = style;
        driver.Step();
        for (int i = 0; i < items; ++i) {
            engine::GameObject* item = engine::GameObject::Create("Item" + std::to_string(i));
            item->AddComponent<engine::BoxCollider2D>()->size = {2.0f, 2.0f};
            item->AddComponent<TintedItem>();
            list->AddElementToList(item);
        }
        list->RebuildList();
        return list;
    }
    static engine::GameObject* Item(MoreAppsList* list, int i) { return list->listObjects[static_cast<size_t>(i)].Get(); }
    static float WorldX(MoreAppsList* list, int i) { return Item(list, i)->transform.position().x; }

    float s = 0.0f;
};

TEST_F(CarouselTest, ItemsStandHalfAScreenApartWithTheSecondInTheMiddle) {
    MoreAppsArcHorizontalList* list = MakeList(4);
    EXPECT_NEAR(WorldX(list, 0), s / 2.0f, 1e-4);
    EXPECT_NEAR(WorldX(list, 1), 0.0f, 1e-4);
    EXPECT_NEAR(WorldX(list, 2), -s / 2.0f, 1e-4);
    EXPECT_NEAR(WorldX(list, 3), -s, 1e-4);
    EXPECT_TRUE(list->AllowToMoveList());
}

TEST_F(CarouselTest, TheArcShrinksLowersAndFadesItemsTowardsTheSides) {
    MoreAppsArcHorizontalList* list = MakeList(5, ArcListStyle::BOT);
    list->ShapeItems();
    struct Case {
        int item;
        float x;
    };
    for (const Case& c : {Case{0, s / 2.0f}, Case{1, 0.0f}, Case{2, -s / 2.0f}, Case{3, -s}}) {
        engine::GameObject* item = Item(list, c.item);
        const float scale = 1.3f - c.x * c.x / 200.0f;
        EXPECT_NEAR(item->transform.localScale.x, scale, 1e-4) << c.item;
        EXPECT_NEAR(item->transform.localPosition.y, -c.x * c.x / 50.0f, 1e-4) << c.item;
        EXPECT_NEAR(item->GetComponent<TintedItem>()->tint.a, 1.0f - 0.08f * std::abs(c.x), 1e-4) << c.item;
    }
    // At half a screen: 1.3 - s^2/800 and 1 - 0.04 s.
    EXPECT_NEAR(Item(list, 0)->transform.localScale.x, 1.3f - s * s / 800.0f, 1e-4);
    // Beyond a whole screen an item keeps the shape it had.
    EXPECT_FLOAT_EQ(Item(list, 4)->transform.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(Item(list, 4)->GetComponent<TintedItem>()->tint.a, 0.0f);
}

TEST_F(CarouselTest, InTheMiddleStyleItemsKeepTheirHeightAndBotLowersThemAlongTheArc) {
    MoreAppsArcHorizontalList* middle = MakeList(3, ArcListStyle::MIDDLE);
    middle->ShapeItems();
    EXPECT_FLOAT_EQ(Item(middle, 0)->transform.localPosition.y, 0.0f);
    // Bot: an item 5 units from the middle sits 0.5 below it.
    MoreAppsArcHorizontalList* bot = MakeList(3, ArcListStyle::BOT);
    bot->ListObject()->transform.localPosition.x += 5.0f - WorldX(bot, 0);
    bot->ShapeItems();
    EXPECT_NEAR(WorldX(bot, 0), 5.0f, 1e-4);
    EXPECT_NEAR(Item(bot, 0)->transform.localPosition.y, -0.5f, 1e-4);
}

TEST_F(CarouselTest, ASingleItemIsCentredAndTheNarrowRowDoesNotMove) {
    MoreAppsArcHorizontalList* list = MakeList(1);
    EXPECT_NEAR(WorldX(list, 0), 0.0f, 1e-4);
    EXPECT_FALSE(list->AllowToMoveList());
    // A drag across the whole screen leaves the row where it is.
    const glm::vec2 at = engine::Camera::MainView().WorldToScreen({0.0f, 0.0f, 0.0f});
    driver.PointerDown(1, at.x, at.y);
    driver.Step();
    for (int i = 1; i <= 10; ++i) {
        driver.PointerMove(1, at.x - 30.0f * i, at.y);
        driver.Step();
    }
    driver.PointerUp(1, at.x - 300.0f, at.y);
    driver.RunSeconds(1.0);
    EXPECT_NEAR(WorldX(list, 0), 0.0f, 1e-4);
}

TEST_F(CarouselTest, AnItemPastOneEndWrapsToTheOtherAndBackAgain) {
    MoreAppsArcHorizontalList* list = MakeList(4);
    const float w = list->ItemWidth();
    const float start = list->ListPositionX();
    const float rightEnd = Item(list, 0)->transform.localPosition.x;
    const float leftEnd = Item(list, 3)->transform.localPosition.x;

    // More than half a pitch to the left: the left-most item goes beyond the right end.
    list->ListObject()->transform.localPosition.x = start - 0.6f * w;
    list->CheckListPosition();
    EXPECT_NEAR(Item(list, 3)->transform.localPosition.x, rightEnd + w, 1e-4);

    // Back by a little more than a quarter pitch: the same item returns.
    list->ListObject()->transform.localPosition.x = start - 0.6f * w + 0.36f * w;
    list->CheckListPosition();
    EXPECT_NEAR(Item(list, 3)->transform.localPosition.x, leftEnd, 1e-4);
}

}  // namespace
