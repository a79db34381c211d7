// Practice at 75 %: a section of two bars of a four-note chart, stretched, looped with a count-in.
// The notes' times follow the speed exactly, a scripted perfect player gets every one Perfect,
// every drum sound of the mix starts on the frame of its stretched hit time, each loop starts with
// its bar of clicks, and nothing is stored; a stage started in any other way ends the practice.
#include <gtest/gtest.h>

#include "engine/core/options.h"
#include "engine/resources/preferences.h"
#include "src/devices/scripted_player.h"
#include "src/practice/practice_session.h"
#include "src/practice/practice_start.h"
#include "src/practice/timing_history.h"
#include "src/practice/timing_recorder.h"
#include "src/scoring/score_controller.h"
#include "tests/src/input/pad_fixture.h"

namespace {

// Notes due at 10, 11, 12 and 13 s; the chart has no tempo, so bars are 2 s from 1.5 s: bar 5
// begins at 9.5 s, and the section of bars 5 and 6 with its count-in bar starts at 7.5 s.
constexpr double SPEED = 0.75;
constexpr double SECTION_START = 7.5;

class PracticeSessionTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        PracticeStart::Begin(engine::Options{});
    }
    void TearDown() override {
        if (PracticeStart* practice = PracticeStart::Instance()) engine::Destroy(practice->gameObject());
        PadTest::TearDown();
    }
    PracticeSession* StartPractice(double speed = SPEED) {
        OpenWithNotes({36, 37, 38, 44});
        PracticeRequest request;
        request.level = 1;
        request.firstBar = 5;
        request.bars = 2;
        request.speed = speed;
        EXPECT_TRUE(PracticeSession::Start(request));
        PracticeSession* session = PracticeSession::Active();
        EXPECT_NE(session, nullptr);
        if (session) session->waitForStretch = true;
        return session;
    }
};

TEST_F(PracticeSessionTest, At75PercentEveryNoteIsPerfectAndSoundsOnItsStretchedFrame) {
    const std::string savedBefore = engine::Preferences::GetString("SaveGame");
    ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
    PracticeSession* session = StartPractice();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(driver.RunUntil([&] { return session->loops == 1; }, 10)) << "the stretch never finished";

    const std::vector<double> due = {10.0, 11.0, 12.0, 13.0};
    ASSERT_EQ(player()->drumList.size(), due.size() + 2);
    for (size_t k = 0; k < due.size(); ++k) {
        EXPECT_FLOAT_EQ(player()->drumList[k]->EndTime, static_cast<float>((due[k] - SECTION_START) / SPEED));
    }
    // The count-in: four clicks a stretched beat apart, the first where the clip begins.
    ASSERT_EQ(session->countInDsp.size(), 4u);
    EXPECT_NEAR(session->countInDsp[0], player()->initTime, 1e-9);
    EXPECT_NEAR(session->countInDsp[3] - session->countInDsp[0], 3 * 0.5 / SPEED, 1e-9);

    const double lastDue = player()->drumList[due.size() - 1]->EndTime;
    ASSERT_TRUE(RunUntilClock(lastDue + 0.5));
    EXPECT_EQ(ScoreController::currentStageObject.PerfectCount, 4);
    EXPECT_EQ(ScoreController::misses, 0);
    for (size_t k = 0; k < due.size(); ++k) {
        const int64_t frame = DueFrame(player()->drumList[k]->EndTime);
        EXPECT_EQ(Onset(frame - 2000, frame + 2000), frame) << "note " << k;
    }
    for (double click : session->countInDsp) {
        const int64_t frame = std::llround(click * RATE);
        const int64_t onset = Onset(frame - 2000, frame + 2000);
        EXPECT_GE(onset, frame);
        EXPECT_LE(onset, frame + 2);
    }

    // The loop starts again with its count-in.
    const double firstClick = session->countInDsp[0];
    ASSERT_TRUE(driver.RunUntil([&] { return session->loops == 2; }, 60 * 5));
    EXPECT_GT(session->countInDsp[0], firstClick + lastDue);
    EXPECT_NEAR(session->countInDsp[0], player()->initTime, 1e-9);
    EXPECT_EQ(player()->drumList.size(), due.size() + 2);

    EXPECT_FALSE(engine::Preferences::HasKey(TimingHistory::PREFERENCES_KEY));
    EXPECT_EQ(engine::Preferences::GetString("SaveGame"), savedBefore);
    EXPECT_FALSE(std::filesystem::exists(engine::Preferences::Directory() / "replays"));
}

TEST_F(PracticeSessionTest, EveryDrumSoundStartsOnItsFrameAtEverySpeed) {
    ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
    for (double speed : {0.5, 0.65, 0.9, 1.0}) {
        SCOPED_TRACE(testing::Message() << speed);
        PracticeSession* session = StartPractice(speed);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(driver.RunUntil([&] { return session->loops == 1; }, 10));
        ASSERT_TRUE(RunUntilClock(player()->drumList[3]->EndTime + 0.5));
        EXPECT_EQ(ScoreController::currentStageObject.PerfectCount, 4);
        for (size_t k = 0; k < 4; ++k) {
            const float due = player()->drumList[k]->EndTime;
            EXPECT_FLOAT_EQ(due, static_cast<float>((10.0 + k - SECTION_START) / speed));
            const int64_t frame = DueFrame(due);
            EXPECT_EQ(Onset(frame - 2000, frame + 2000), frame) << "note " << k;
        }
        session->Stop();
    }
}

TEST_F(PracticeSessionTest, MissesDoNotEndALoopAndAnotherStageStartEndsThePractice) {
    PracticeSession* session = StartPractice();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(driver.RunUntil([&] { return session->loops == 1; }, 10));
    ASSERT_TRUE(RunUntilClock(player()->drumList[3]->EndTime + 0.5));
    EXPECT_EQ(ScoreController::misses, 4) << "no player: every note missed";
    EXPECT_EQ(EventsLog::counts().gameOvers, 0);

    StartStage(5);
    EXPECT_EQ(PracticeSession::Active(), nullptr);
    EXPECT_TRUE(PracticeStart::Instance()->recorder->storeHistory);
    EXPECT_EQ(player()->drumList.size(), 5u) << "the whole chart is back";
}

TEST(PracticeSessionRules, SpeedsSnapToFivePerCentStepsAndTheMissesWindowHoldsTheMost) {
    const struct {
        double asked, speed;
    } speeds[] = {{0.75, 0.75}, {0.77, 0.75}, {0.78, 0.8}, {0.2, 0.5}, {1.4, 1.0}, {std::nan(""), 1.0}};
    for (const auto& c : speeds) EXPECT_DOUBLE_EQ(PracticeSession::SnapSpeed(c.asked), c.speed) << c.asked;

    // Bars of 2 s from 1.5 s: misses in bars 10, 12, 13 and 30; bars 6 to 13 hold the first three.
    const std::vector<double> misses = {19.6, 23.6, 25.6, 59.6};
    const int first = PracticeSession::BarsAroundMisses(misses, 1.5, 2.0);
    EXPECT_LE(first, 10);
    EXPECT_GE(first + PracticeSession::MISSES_BARS - 1, 13);
    EXPECT_EQ(PracticeSession::BarsAroundMisses({}, 1.5, 2.0), 1);
}

}  // namespace
