// PopupBase: placement at creation and the opening and closing animations on unscaled time.
#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "src/screens/ui_builders.h"
#include "src/screens/info_popup.h"
#include "tests/src/screens/screens_test.h"

using engine::Color;

namespace {

class PopupBaseTest : public ScreensTest {
protected:
    InfoPopup* MakePopup() {
        InfoPopup* popup = UIBuilders::MakeInfoPopup();
        panel = popup->FullScreenPopup();
        background = popup->BackgroundSprite();
        return popup;
    }
    float Scale() const { return panel->transform.localScale.x; }

    engine::GameObject* panel = nullptr;
    engine::SpriteRenderer* background = nullptr;
};

TEST_F(PopupBaseTest, ACreatedPopupIsCentredOnTheCameraAtItsDepthAndIdle) {
    camera->transform()->localPosition = {3.0f, -1.5f, engine::Camera::DEFAULT_Z};
    InfoPopup* popup = MakePopup();
    EXPECT_EQ(popup->transform()->position(), glm::vec3(3.0f, -1.5f, InfoPopup::DEPTH));
    EXPECT_EQ(popup->baseBackgroundColor, UIBuilders::DIMMER) << "the dimmer's colour as laid out";
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(background->gameObject()->activeSelf());
}

TEST_F(PopupBaseTest, OpensAndClosesIn015SecondsWhileTheGameIsPaused) {
    InfoPopup* popup = MakePopup();
    engine::Time::timeScale = 0.0f;

    popup->Show();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(background->gameObject()->activeSelf());
    clock.Step(8);  // 0.125 s
    EXPECT_GT(Scale(), 0.5f);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_NE(background->color, UIBuilders::DIMMER);
    clock.Step(2);  // 0.156 s
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(background->color, UIBuilders::DIMMER);
    EXPECT_EQ(popup->RunningRoutineCount(), 0u) << "both opening routines have ended";

    popup->Hide();
    clock.Step(8);
    EXPECT_TRUE(popup->IsActive()) << "still closing";
    EXPECT_LT(Scale(), 0.5f);
    clock.Step(2);
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(background->gameObject()->activeSelf());
    EXPECT_EQ(background->color, Color::CLEAR);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
}

TEST_F(PopupBaseTest, AVeryLongFrameOpensThePanelAtOnceAndTheDimmerAtItsNextStep) {
    InfoPopup* popup = MakePopup();
    popup->Show();
    engine::FrameLoop::Frame(0.5);
    EXPECT_EQ(Scale(), 1.0f) << "the panel reaches full size in the long frame";
    EXPECT_NE(background->color, UIBuilders::DIMMER);
    clock.Step();
    EXPECT_EQ(background->color, UIBuilders::DIMMER);
    EXPECT_EQ(popup->RunningRoutineCount(), 0u);
}

TEST_F(PopupBaseTest, ShowingAgainWhileClosingLeavesThePopupOpen) {
    InfoPopup* popup = MakePopup();
    popup->Show();
    Run(0.3);
    popup->Hide();
    clock.Step(3);
    popup->Show();  // before the closing has ended
    Run(0.3);
    EXPECT_TRUE(popup->IsActive());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(background->gameObject()->activeSelf());
    EXPECT_EQ(background->color, UIBuilders::DIMMER);
}

}  // namespace
