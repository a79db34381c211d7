// Practice from the garage's free-play chooser: PRACTICE opens the practice panel in the chooser's
// place, its buttons set the speed and the section, START stretches the section and loops it on the
// stretched clock with the chooser closed; BACK returns to the songs.
//
// With DRUMFALL_SCREENSHOT_DIR set, the chooser, the panel and the practice in play are saved there.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/text.h"
#include "src/practice/practice_panel.h"
#include "src/practice/practice_session.h"
#include "src/practice/practice_start.h"
#include "tests/e2e/practice_fixture.h"

namespace {

class PracticeGarageTest : public PracticeFixture {};

TEST_F(PracticeGarageTest, ThePanelSetsSpeedAndSectionAndStartLoopsTheStretchedBars) {
    OpenGarage(GameModes::FreePlay);
    const std::string part = "ChooseStagePausePopup/FullScreenPopup/PracticePart";
    driver.RunSeconds(0.5);
    Screenshot("free_play_chooser");
    Tap(std::string(SONGS) + "/UIPracticeButton");
    ASSERT_TRUE(Shown(part));
    EXPECT_FALSE(Shown(SONGS));
    EXPECT_EQ(TextAt(part + "/SpeedValue"), "75 %");
    Tap(part + "/SpeedMinus");
    Tap(part + "/SpeedMinus");
    EXPECT_EQ(TextAt(part + "/SpeedValue"), "65 %");
    Tap(part + "/FromPlus");
    EXPECT_EQ(TextAt(part + "/FromValue"), "2");
    Tap(part + "/BarsMinus");
    EXPECT_EQ(TextAt(part + "/BarsValue"), "7");
    Screenshot("practice_panel");
    Tap(part + "/UIPracticeBack");
    EXPECT_FALSE(Shown(part));
    EXPECT_TRUE(Shown(SONGS));

    Tap(std::string(SONGS) + "/UIPracticeButton");
    Tap(part + "/UIPracticeStart");
    // The garage is built again for play, then the practice begins.
    ASSERT_TRUE(driver.RunUntil([] { return PracticeSession::Active() != nullptr; }, 600));
    PracticeSession* session = PracticeSession::Active();
    session->waitForStretch = true;
    ASSERT_TRUE(driver.RunUntil([&] { return session->loops == 1; }, 10));
    EXPECT_DOUBLE_EQ(session->request.speed, 0.65);
    EXPECT_EQ(session->request.firstBar, 2);
    EXPECT_EQ(session->request.bars, 7);
    EXPECT_EQ(controller()->GameMode(), GameModes::Career);
    EXPECT_TRUE(player()->IsPlaying() || driver.RunUntil([&] { return player()->IsPlaying(); }, 120));
    driver.RunSeconds(6.0);
    Screenshot("practice_in_play");
    EXPECT_FALSE(chooser()->IsActive());
    EXPECT_GT(EventsLog::counts().released, 0);
}

}  // namespace
