#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/circle_collider_2d.h"
#include "engine/input/gesture_system.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// The default view: 72 pixels per world unit, world (0, 0) at pixel (640, 360).
glm::vec2 Px(float worldX, float worldY) { return Camera::MainView().WorldToScreen({worldX, worldY, 0.0f}); }

// A touchable object with all three gestures, writing what they report into `log`.
struct Touchable {
    GameObject* object;
    PressGesture* press;
    ReleaseGesture* release;
    PanGesture* pan;
};

class GestureTest : public EngineTest {
protected:
    void TearDown() override {
        GestureSystem::Reset();
        EngineTest::TearDown();
    }

    Touchable Make(const std::string& name, glm::vec2 at, GameObject* parent = nullptr, int sortingOrder = 0) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform.localPosition = {at, 0.0f};
        object->AddComponent<BoxCollider2D>()->size = {2.0f, 2.0f};
        object->AddComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
        Touchable t{object, object->AddComponent<PressGesture>(), object->AddComponent<ReleaseGesture>(),
                    object->AddComponent<PanGesture>()};
        t.press->Pressed.Add([this, name](PressGesture* g) { Note(name + " pressed", g->GetTargetHitResult()); });
        t.release->Released.Add([this, name](ReleaseGesture* g) { Note(name + " released", g->GetTargetHitResult()); });
        t.pan->PanStarted.Add([this, name](PanGesture*) { log.push_back(name + " pan started"); });
        t.pan->Panned.Add([this, name](PanGesture* g) {
            log.push_back(name + " panned");
            panned += g->LocalDeltaPosition();
        });
        t.pan->PanCompleted.Add([this, name](PanGesture*) { log.push_back(name + " pan completed"); });
        return t;
    }

    void Note(const std::string& what, const HitData& hit) {
        log.push_back(what + (hit.Is2DHit() ? " (hit " + hit.target->name + ")" : " (no hit)"));
    }

    void Down(int id, glm::vec2 p) { driver.PointerDown(id, p.x, p.y); }
    void Move(int id, glm::vec2 p) { driver.PointerMove(id, p.x, p.y); }
    void Up(int id, glm::vec2 p) { driver.PointerUp(id, p.x, p.y); }

    std::vector<std::string> log;
    glm::vec3 panned{0.0f};
};

using Log_ = std::vector<std::string>;

TEST_F(GestureTest, PressAndReleaseOnAColliderReportA2DHit) {
    Make("Pad", {0, 0});
    Down(0, Px(0.5f, 0.5f));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)"}));
    Up(0, Px(0.5f, 0.5f));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)", "Pad released (hit Pad)"}));

    log.clear();
    Down(0, Px(3.0f, 0.0f));  // beside it: nothing
    Up(0, Px(3.0f, 0.0f));
    driver.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureTest, APanBeginsAfterTenPixelsAndReportsTheWholeMovement) {
    Make("Pad", {0, 0});
    const glm::vec2 start = Px(0, 0);
    Down(0, start);
    driver.Step();
    Move(0, start + glm::vec2(8, 0));  // under the threshold: no pan yet
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)"}));
    Move(0, start + glm::vec2(20, 0));
    driver.Step();
    Move(0, start + glm::vec2(20, 0));  // no movement: no report
    driver.Step();
    Up(0, start + glm::vec2(20, 0));
    driver.Step();
    // Gestures hear a pointer in their object's component order: press, release, pan here.
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)", "Pad pan started", "Pad panned", "Pad released (hit Pad)",
                         "Pad pan completed"}));
    EXPECT_NEAR(panned.x, 20.0f / 72.0f, 1e-4);
    EXPECT_NEAR(panned.y, 0.0f, 1e-6);

    log.clear();
    Down(0, start);
    Move(0, start + glm::vec2(5, 5));
    Up(0, start + glm::vec2(5, 5));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)", "Pad released (hit Pad)"})) << "a short wiggle is no pan";
}

TEST_F(GestureTest, LocalDeltaIsInTheParentsSpaceSoItDragsTheObjectWithTheFinger) {
    GameObject* board = GameObject::Create("Board");
    board->transform.localScale = {2.0f, 2.0f, 1.0f};
    Touchable piece = Make("Piece", {0, 0}, board);
    piece.pan->Panned.Add([](PanGesture* g) { g->transform()->localPosition += g->LocalDeltaPosition(); });
    const glm::vec2 start = Px(0, 0);
    Down(0, start);
    Move(0, start + glm::vec2(36, 0));
    Move(0, start + glm::vec2(72, -72));
    driver.Step();
    EXPECT_NEAR(panned.x, 0.5f, 1e-4);  // one world unit right and up is half a unit in the doubled board
    EXPECT_NEAR(panned.y, 0.5f, 1e-4);
    EXPECT_NEAR(piece.object->transform.position().x, 1.0f, 1e-4);
    EXPECT_NEAR(piece.object->transform.position().y, 1.0f, 1e-4);
}

TEST_F(GestureTest, AReleaseOutsideTheObjectReportsNoHit) {
    Make("Pad", {0, 0});
    Down(0, Px(0, 0));
    Move(0, Px(5, 0));
    Up(0, Px(5, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)", "Pad pan started", "Pad panned", "Pad released (no hit)",
                         "Pad pan completed"}));
}

TEST_F(GestureTest, TheTopmostColliderByDrawOrderTakesTheTouch) {
    Make("Under", {0, 0}, nullptr, 0);
    Make("Over", {0.5f, 0}, nullptr, 1);
    Touchable popup = Make("Popup", {-0.5f, 0}, nullptr, 0);
    popup.object->transform.localPosition.z = -50.0f;  // nearer the camera at the same sorting order
    for (glm::vec2 at : {Px(0.8f, 0),                  // Under and Over overlap here
                         Px(-0.2f, 0),                 // all three overlap here; Over has the higher sorting order
                         Px(-1.2f, 0)}) {              // Under and Popup: Popup is nearer
        Down(0, at);
        Up(0, at);
        driver.Step();
    }
    EXPECT_EQ(log, (Log_{"Over pressed (hit Over)", "Over released (hit Over)", "Over pressed (hit Over)",
                         "Over released (hit Over)", "Popup pressed (hit Popup)", "Popup released (hit Popup)"}));
}

TEST_F(GestureTest, PressAndReleaseCanIgnoreTouchesOnChildren) {
    Touchable button = Make("Button", {0, 0});
    GameObject* icon = GameObject::Create("Icon", button.object);
    icon->transform.localPosition = {0.5f, 0.0f, 0.0f};
    icon->AddComponent<CircleCollider2D>()->radius = 0.3f;
    icon->AddComponent<SpriteRenderer>()->sortingOrder = 1;

    Down(0, Px(0.5f, 0));  // on the child: taken by the button's gestures by default, the hit naming the child
    Up(0, Px(0.5f, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Button pressed (hit Icon)", "Button released (hit Icon)"}));

    log.clear();
    button.press->ignoreChildren = true;
    button.release->ignoreChildren = true;
    Down(0, Px(0.5f, 0));
    Up(0, Px(0.5f, 0));
    Down(0, Px(-0.5f, 0));  // on the button itself
    Up(0, Px(-0.5f, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Button pressed (hit Button)", "Button released (hit Button)"}));
}

TEST_F(GestureTest, AReleaseThatRequiresThePanToFailWaitsForItAndFailsWhenThePanBegins) {
    Touchable pad = Make("Pad", {0, 0});
    pad.release->RequireGestureToFail(pad.pan);
    pad.pan->PanStarted.Add([this, &pad](PanGesture*) {
        log.push_back(pad.release->state() == GestureState::Failed ? "release failed" : "release still possible");
    });
    const glm::vec2 start = Px(0, 0);

    Down(0, start);
    driver.Step();
    EXPECT_EQ(pad.release->state(), GestureState::Possible);
    pad.release->Released.Add([this, &pad](ReleaseGesture*) {
        log.push_back(pad.pan->state() == GestureState::Failed ? "after the pan failed" : "before the pan decided");
    });
    Up(0, start);  // the release hears the pointer first, then waits for the pan to fail as it goes up
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)", "Pad released (hit Pad)", "after the pan failed"}));
    EXPECT_EQ(pad.release->state(), GestureState::Idle);

    log.clear();
    Down(0, start);
    Move(0, start + glm::vec2(20, 0));
    Up(0, start + glm::vec2(20, 0));
    driver.Step();
    EXPECT_EQ(log,
              (Log_{"Pad pressed (hit Pad)", "Pad pan started", "release failed", "Pad panned", "Pad pan completed"}));

    log.clear();
    pad.pan->SetEnabled(false);  // a pan that is off counts as failed: the release comes at once
    Down(0, start);
    Move(0, start + glm::vec2(20, 0));
    Up(0, start + glm::vec2(20, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)", "Pad released (hit Pad)", "before the pan decided"}));
}

TEST_F(GestureTest, APanSwitchedOffByItsOwnHandlerStopsForTheRestOfTheTouch) {
    Touchable button = Make("Button", {0, 0});
    button.pan->Panned.Add([&button](PanGesture*) { button.pan->SetEnabled(false); });
    const glm::vec2 start = Px(0, 0);
    Down(0, start);
    Move(0, start + glm::vec2(20, 0));
    Move(0, start + glm::vec2(40, 0));
    Move(0, start + glm::vec2(300, 0));
    Up(0, start + glm::vec2(300, 0));
    driver.Step();
    EXPECT_EQ(log,
              (Log_{"Button pressed (hit Button)", "Button pan started", "Button panned", "Button released (no hit)"}));
    button.pan->SetEnabled(true);
    log.clear();
    Down(0, start);
    Move(0, start + glm::vec2(20, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Button pressed (hit Button)", "Button pan started", "Button panned"}));
}

TEST_F(GestureTest, TwoFingersOnTwoObjectsAreFollowedIndependently) {
    Make("Kick", {-3, 0});
    Make("Snare", {3, 0});
    Down(1, Px(-3, 0));
    Down(2, Px(3, 0));
    driver.Step();
    Move(2, Px(3, 1));
    Up(1, Px(-3, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Kick pressed (hit Kick)", "Snare pressed (hit Snare)", "Snare pan started", "Snare panned",
                         "Kick released (hit Kick)"}));
    log.clear();
    Up(2, Px(3, 1));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Snare released (hit Snare)", "Snare pan completed"}));

    // Two fingers on one object: one press and, when the last lifts, one release.
    log.clear();
    Down(1, Px(-3.5f, 0));
    Down(2, Px(-2.5f, 0));
    Up(1, Px(-3.5f, 0));
    driver.Step();
    Up(2, Px(-2.5f, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Kick pressed (hit Kick)", "Kick released (hit Kick)"}));
}

TEST_F(GestureTest, PansOnOneFingerExcludeEachOtherUnlessTheyAreFriends) {
    Touchable list = Make("List", {0, 0});
    Touchable item = Make("Item", {0, 0}, list.object, 1);
    list.object->GetComponent<BoxCollider2D>()->size = {8.0f, 2.0f};
    const glm::vec2 start = Px(0, 0);
    auto drag = [&] {
        log.clear();
        Down(0, start);
        Move(0, start + glm::vec2(30, 0));
        Up(0, start + glm::vec2(30, 0));
        driver.Step();
    };
    auto pans = [&] {
        std::vector<std::string> started;
        for (const auto& line : log) {
            if (line.ends_with("pan started")) started.push_back(line);
        }
        return started;
    };
    drag();
    EXPECT_EQ(pans(), (Log_{"Item pan started"})) << "the touched object's pan wins";
    item.pan->AddFriendlyGesture(list.pan);
    drag();
    EXPECT_EQ(pans(), (Log_{"Item pan started", "List pan started"}));
    EXPECT_TRUE(list.pan->IsFriendly(item.pan));
}

TEST_F(GestureTest, AGestureSwitchedOffOrOnAnInactiveObjectGetsNothing) {
    Touchable pad = Make("Pad", {0, 0});
    pad.press->SetEnabled(false);
    Down(0, Px(0, 0));
    Up(0, Px(0, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad released (hit Pad)"}));

    log.clear();
    pad.object->SetActive(false);
    Down(0, Px(0, 0));
    Up(0, Px(0, 0));
    driver.Step();
    EXPECT_TRUE(log.empty());

    // An object switched off in the middle of a touch lets go of it.
    log.clear();
    pad.object->SetActive(true);
    pad.press->SetEnabled(true);
    Down(0, Px(0, 0));
    driver.Step();
    pad.object->SetActive(false);
    pad.object->SetActive(true);
    Up(0, Px(0, 0));
    driver.Step();
    EXPECT_EQ(log, (Log_{"Pad pressed (hit Pad)"}));
}

}  // namespace
