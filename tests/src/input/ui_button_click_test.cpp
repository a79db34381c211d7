// The click rule of the button base classes: press and release on the button with no pan between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/gesture_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "src/input/ui_state_button.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

glm::vec2 Px(float worldX, float worldY) { return Camera::MainView().WorldToScreen({worldX, worldY, 0.0f}); }

template <class Button>
Button* MakeButton(const std::string& name, glm::vec2 at, GameObject* parent = nullptr) {
    World::BeginBatch();
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = {at, 0.0f};
    object->AddComponent<BoxCollider2D>()->size = {2.0f, 2.0f};
    object->AddComponent<SpriteRenderer>();
    object->AddComponent<PressGesture>();
    object->AddComponent<ReleaseGesture>();
    object->AddComponent<PanGesture>();
    auto* button = object->AddComponent<Button>();
    GameObject::Create("On", object);
    GameObject::Create("Off", object);
    World::EndBatch();
    return button;
}

class ButtonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        token = UIBaseButton::ButtonClicked.Subscribe(
            [this](UIBaseButton* sender, const EventArgs&) { clicks.push_back(sender->gameObject()->name); });
    }
    void TearDown() override {
        token.Reset();
        GestureSystem::Reset();
        EngineTest::TearDown();
    }

    // One touch: down at `from`, moved through `path`, up at the last point (or `from`).
    void Touch(glm::vec2 from, std::vector<glm::vec2> path = {}) {
        driver.PointerDown(1, from.x, from.y);
        driver.Step();
        for (glm::vec2 p : path) {
            driver.PointerMove(1, p.x, p.y);
            driver.Step();
        }
        const glm::vec2 end = path.empty() ? from : path.back();
        driver.PointerUp(1, end.x, end.y);
        driver.Step();
    }

    Subscription token;
    std::vector<std::string> clicks;
};

using Names = std::vector<std::string>;

TEST_F(ButtonTest, APressAndReleaseWithoutPanClicksOnceADragDoesNot) {
    auto* button = MakeButton<UIButtonClick>("Play", {0, 0});
    button->buttonClickAction = GUIModel::GuiActions::Play;

    Touch(Px(0, 0), {Px(0.4f, 0), Px(0.2f, 0.1f)});  // dragged across the button, released on it
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(button->panGesture->enabled()) << "the release switches the pan gesture on again";

    Touch(Px(0, 0));
    EXPECT_EQ(clicks, Names{"Play"});
}

TEST_F(ButtonTest, AReleaseOutsideMakesNoClickAndLeavesThePanOn) {
    auto* button = MakeButton<UIButtonClick>("Play", {0, 0});
    Touch(Px(0, 0), {Px(0.5f, 0), Px(4.0f, 0)});  // the drag starts on it and ends far beside it
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(button->panGesture->enabled());

    // Straight out without a pan report over the button: the same.
    Touch(Px(0, 0), {Px(4.0f, 0)});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(button->panGesture->enabled());
}

TEST_F(ButtonTest, ATouchOnAChildObjectNeitherPressesNorReleasesTheButton) {
    auto* parent = MakeButton<UIButtonClick>("Panel", {0, 0});
    auto* child = MakeButton<UIButtonClick>("Badge", {3.0f, 0}, parent->gameObject());
    child->gameObject()->GetComponent<SpriteRenderer>()->sortingOrder = 1;

    Touch(Px(3.0f, 0));
    EXPECT_EQ(clicks, Names{"Badge"});
}

TEST_F(ButtonTest, StateButtonsToggleOnThePressOnlyWithActiveClickAndClickOnTheRelease) {
    struct Case {
        const char* name;
        bool activeClick;
        bool drag;
        bool stateAfter;
        Names clicksAfter;
    };
    const Case cases[] = {
        {"off: a tap keeps the state and clicks", false, false, false, {"Toggle"}},
        {"on: a tap toggles and clicks", true, false, true, {"Toggle"}},
        {"on: a press dragged away toggles without a click", true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = MakeButton<UIStateButton>("Toggle", {0, 0});
        EXPECT_FALSE(button->ButtonOn()->activeSelf());
        EXPECT_TRUE(button->ButtonOff()->activeSelf()) << "a new state button shows Off";
        button->SetActiveClick(c.activeClick);
        clicks.clear();
        if (c.drag) {
            Touch(Px(0, 0), {Px(0.5f, 0), Px(5.0f, 0)});
        } else {
            Touch(Px(0, 0));
        }
        EXPECT_EQ(button->IsActive(), c.stateAfter);
        EXPECT_EQ(button->ButtonOn()->activeSelf(), c.stateAfter);
        EXPECT_EQ(button->ButtonOff()->activeSelf(), !c.stateAfter);
        EXPECT_EQ(clicks, c.clicksAfter);
        World::DestroyImmediate(button->gameObject());
        GestureSystem::Reset();
    }
}

TEST_F(ButtonTest, SettingIsActiveShowsTheStateWithoutATouch) {
    auto* button = MakeButton<UIStateButton>("Toggle", {0, 0});
    button->SetIsActive(true);
    EXPECT_TRUE(button->ButtonOn()->activeSelf());
    EXPECT_FALSE(button->ButtonOff()->activeSelf());
    button->SetIsActive(false);
    EXPECT_FALSE(button->ButtonOn()->activeSelf());
    EXPECT_TRUE(button->ButtonOff()->activeSelf());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, AButtonDisabledInTheMiddleOfADragClicksNormallyOnceEnabledAgain) {
    auto* button = MakeButton<UIButtonClick>("Play", {0, 0});
    const glm::vec2 at = Px(0, 0);
    driver.PointerDown(1, at.x, at.y);
    driver.Step();
    driver.PointerMove(1, at.x + 30, at.y);
    driver.Step();
    ASSERT_FALSE(button->panGesture->enabled());
    button->gameObject()->SetActive(false);
    driver.PointerUp(1, at.x + 30, at.y);
    driver.Step();
    button->gameObject()->SetActive(true);
    EXPECT_TRUE(button->panGesture->enabled());

    Touch(at, {Px(0.5f, 0)});  // a drag must still spoil the click
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, WithoutSubscribersAClickDoesNothing) {
    token.Reset();
    MakeButton<UIButtonClick>("Play", {0, 0});
    Touch(Px(0, 0));
    EXPECT_FALSE(UIBaseButton::ButtonClicked.HasSubscribers());
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0);
}

}  // namespace
