// The timing results in a whole garage session: a perfect player's stage ends on the summary,
// whose TIMING button turns to the timing page (accuracy, best combo, a dot per hit) and back;
// the attempt joins the stored history, and the scores screen shows it.
//
// With DRUMFALL_SCREENSHOT_DIR set, the timing page is saved there as timing_page.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/text.h"
#include "src/devices/scripted_player.h"
#include "src/practice/practice_start.h"
#include "src/practice/timing_history.h"
#include "src/practice/timing_recorder.h"
#include "src/practice/timing_summary_page.h"
#include "tests/e2e/practice_fixture.h"

namespace {

constexpr double STAGE1_SECONDS = 60.0;

class TimingSessionTest : public PracticeFixture {};

TEST_F(TimingSessionTest, APerfectStageShowsItsTimingPageAndJoinsTheHistory) {
    OpenGarage();
    ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
    Tap(std::string(CHOOSE) + "/Stages/Stage1");
    ASSERT_TRUE(RunUntilSummary(STAGE1_SECONDS));
    driver.RunSeconds(1.0);

    const TimingResults& results = PracticeStart::Instance()->recorder->Results();
    ASSERT_GT(results.Hits().size(), 20u);
    EXPECT_DOUBLE_EQ(results.Accuracy(), 100.0);
    // The scripted player presses on the first frame whose clock reads 0.06 s or less before a
    // note's landing, which is when its drum is heard; the key is stamped with that frame's own
    // time, up to a frame past the clock it read: each key's moment is from 60 ms before the beat
    // to two frames after that.
    const double lead = ScriptedPlayer::PERFECT_LEAD * 1000.0;
    for (const TimingResults::Hit& hit : results.Hits()) {
        EXPECT_GE(hit.errorMs, -lead - 1.0);
        EXPECT_LE(hit.errorMs, -lead + 2000.0 / 60.0 + 1.0);
    }

    const std::string page = std::string(NORMAL) + "/TimingPage";
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Canvas"));
    EXPECT_FALSE(Shown(page));
    Tap(std::string(NORMAL) + "/UITimingButton");
    EXPECT_TRUE(Shown(page));
    EXPECT_FALSE(Shown(std::string(NORMAL) + "/Canvas"));
    EXPECT_EQ(TextAt(page + "/Accuracy"), "ACCURACY 100.0 %");
    EXPECT_EQ(TextAt(page + "/BestAccuracy"), "BEST 100.0 %");
    EXPECT_EQ(TextAt(page + "/BestCombo"), "BEST COMBO " + std::to_string(results.BestCombo()));
    auto* timing = At("EndGamePopup")->GetComponent<TimingSummaryPage>();
    EXPECT_EQ(timing->dotsUsed, results.Hits().size());
    Screenshot("timing_page");
    Tap(std::string(NORMAL) + "/UITimingButton");
    EXPECT_FALSE(Shown(page));
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Canvas"));

    const TimingHistory history = TimingHistory::Load();
    const TimingHistory::Stage* stored = history.Find({1, 1, false});
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->attempts.size(), 1u);
    EXPECT_DOUBLE_EQ(stored->bestAccuracy, 100.0);
    EXPECT_EQ(stored->attempts[0].late, TimingRecorder::AttemptOf(results).late);
}

}  // namespace
