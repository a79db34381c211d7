// The timing results of a stage, fed by the real judging: players striking every pad at a known
// offset from the moment its drum is heard get that error on each pad, within one audio frame, and
// the early, late and accuracy figures follow; a note nobody plays counts as missed on its pad; the
// summary's bands are where the judge changes its mind.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "src/chart/stage_timing.h"
#include "src/devices/device_input.h"
#include "src/practice/timing_recorder.h"
#include "src/scoring/hit_controller.h"
#include "tests/src/input/pad_fixture.h"

namespace {

// The chart keys of the six pads, in pad order.
const std::vector<int> ALL_PADS = {36, 37, 38, 44, 48, 47};
// The first note is due at 10 s: its drum is heard then, and it lands on its target then.
constexpr double FIRST_DUE = 10.0;
constexpr double ONE_FRAME_MS = 1000.0 / 48000.0;

class TimingRecorderTest : public PadTest {
protected:
    // The recorder belongs to the level scene here, so a new scene gets a new one.
    TimingRecorder* Recorder() {
        if (!recorder) recorder = engine::GameObject::Create("Practice")->AddComponent<TimingRecorder>();
        return recorder.Get();
    }
    // A strike at its own moment, as a kit's comes, when the player hears song position `heard`;
    // handed over a little later, as a kit's message is.
    void StrikeHeard(int pad, double heard) {
        ASSERT_TRUE(RunUntilClock(StageTiming::ForOutput().ChartTimeOf(heard) + 0.02));
        const std::optional<double> moment = DeviceInput::MomentOfHeard(heard);
        ASSERT_TRUE(moment);
        Tap tap;
        tap.pad = pad;
        tap.moment = *moment;
        tap.source = TapSource::Kit;
        ASSERT_TRUE(DeviceInput::Strike(tap));
    }
    // Every pad's note struck `offset` seconds from the moment its drum is heard.
    void PlayAllPadsAt(double offset) {
        OpenWithNotes(ALL_PADS);
        recorder = nullptr;
        Recorder();
        StartStage(5);
        DeviceInput* input = DeviceInput::Create(false);
        for (int pad = 0; pad < 6; ++pad) StrikeHeard(pad, FIRST_DUE + pad + offset);
        engine::Destroy(input->gameObject());
        driver.Step();
    }

    engine::Ref<TimingRecorder> recorder;
};

TEST_F(TimingRecorderTest, StrikesAtAKnownOffsetGiveThatErrorOnEveryPad) {
    struct Case {
        double offsetMs;
        int early, late;
    };
    // +40 ms is still Perfect: a note resting on its target is at distance 0 until it leaves play.
    for (const Case c : {Case{-60.0, 1, 0}, Case{0.0, 0, 0}, Case{40.0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.offsetMs << " ms");
        PlayAllPadsAt(c.offsetMs / 1000.0);
        const TimingResults& results = Recorder()->Results();
        ASSERT_EQ(results.Hits().size(), 6u);
        for (int pad = 0; pad < 6; ++pad) {
            const TimingResults::PadStats stats = results.Pad(pad);
            EXPECT_EQ(stats.hits, 1) << "pad " << pad;
            EXPECT_NEAR(stats.meanErrorMs, c.offsetMs, ONE_FRAME_MS) << "pad " << pad;
            EXPECT_EQ(stats.early, c.early) << "pad " << pad;
            EXPECT_EQ(stats.late, c.late) << "pad " << pad;
        }
        for (const TimingResults::Hit& hit : results.Hits()) EXPECT_EQ(hit.kind, TimingResults::Kind::Perfect);
        EXPECT_DOUBLE_EQ(results.Accuracy(), 100.0);
        EXPECT_EQ(results.BestCombo(), 6);
    }
}

TEST_F(TimingRecorderTest, AnUnplayedNoteIsMissedOnItsPadAndAnEarlyTapIsAGoodHit) {
    OpenWithNotes({36, 37});
    recorder = nullptr;
    Recorder();
    StartStage(5);
    DeviceInput* input = DeviceInput::Create(false);
    // The kick 0.35 s early is Good; the snare drum is never played.
    StrikeHeard(0, FIRST_DUE - 0.35);
    ASSERT_TRUE(RunUntilClock(FIRST_DUE + 2.0));
    const TimingResults& results = Recorder()->Results();
    ASSERT_EQ(results.Hits().size(), 1u);
    EXPECT_EQ(results.Hits()[0].kind, TimingResults::Kind::Good);
    EXPECT_NEAR(results.Hits()[0].errorMs, -350.0, ONE_FRAME_MS);
    EXPECT_EQ(results.Pad(0).early, 1);
    EXPECT_EQ(results.Pad(1).missed, 1);
    EXPECT_EQ(results.Notes(), 2);
    // A Good is a third of a Perfect; the missed note earns nothing.
    EXPECT_NEAR(results.Accuracy(), 100.0 / 6.0, 1e-9);
    engine::Destroy(input->gameObject());
}

TEST_F(TimingRecorderTest, ANewStageStartsFreshResults) {
    PlayAllPadsAt(0.0);
    ASSERT_FALSE(Recorder()->Results().Hits().empty());
    StartStage(5);
    EXPECT_TRUE(Recorder()->Results().Hits().empty());
    EXPECT_EQ(Recorder()->Results().Notes(), 0);
}

// A tap just inside and just outside each border of the summary's bands gets the judgement of the
// band it falls in: the graph's zero and bands are the judge's own.
TEST_F(TimingRecorderTest, TheSummarysBandsAreTheJudgesWindows) {
    struct Case {
        double fromDueMs;
        TimingResults::Kind kind;
    };
    constexpr double INSIDE = 1.0;
    const double perfect = HitController::EarliestMs(HitKind::Perfect);
    const double brilliant = HitController::EarliestMs(HitKind::Brilliant);
    const double good = HitController::EarliestMs(HitKind::Good);
    const double latest = HitController::LatestMs();
    const Case cases[] = {
        {0.0, TimingResults::Kind::Perfect},
        {latest - 25.0, TimingResults::Kind::Perfect},  // handed over 20 ms later, before it leaves play
        {perfect + INSIDE, TimingResults::Kind::Perfect},
        {perfect - INSIDE, TimingResults::Kind::Brilliant},
        {brilliant + INSIDE, TimingResults::Kind::Brilliant},
        {brilliant - INSIDE, TimingResults::Kind::Good},
        {good + INSIDE, TimingResults::Kind::Good},
        {good - INSIDE, TimingResults::Kind::Miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromDueMs << " ms");
        OpenWithNotes({36});
        recorder = nullptr;
        Recorder();
        StartStage(5);
        DeviceInput* input = DeviceInput::Create(false);
        StrikeHeard(0, FIRST_DUE + c.fromDueMs / 1000.0);
        const TimingResults& results = Recorder()->Results();
        ASSERT_EQ(results.Hits().size(), 1u);
        EXPECT_EQ(results.Hits()[0].kind, c.kind);
        EXPECT_NEAR(results.Hits()[0].errorMs, c.fromDueMs, ONE_FRAME_MS);
        engine::Destroy(input->gameObject());
        driver.Step();
    }
}

}  // namespace
