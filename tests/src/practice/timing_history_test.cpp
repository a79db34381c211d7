// The stored timing history: the last attempts of each stage and the best accuracy, kept through
// the preferences store, read leniently so a damaged entry costs only itself.
#include <gtest/gtest.h>

#include "src/practice/timing_history.h"

namespace {

TEST(TimingHistoryTest, KeepsTheLastAttemptsAndTheBestAccuracyPerStage) {
    TimingHistory history;
    const TimingHistory::StageKey stage{2, 3, true};
    for (int k = 0; k < 25; ++k) history.Add(stage, {k == 3 ? 97.5 : 50.0 + k, k, k, k});
    history.Add({2, 3, false}, {10.0, 0, 0, 0});

    const TimingHistory back = TimingHistory::FromXml(history.ToXml());
    const TimingHistory::Stage* hard = back.Find(stage);
    ASSERT_NE(hard, nullptr);
    ASSERT_EQ(hard->attempts.size(), TimingHistory::KEEP);
    EXPECT_EQ(hard->attempts.front().early, 5) << "the oldest five went";
    EXPECT_EQ(hard->attempts.back().bestCombo, 24);
    EXPECT_DOUBLE_EQ(hard->bestAccuracy, 97.5) << "the best outlives the attempt that set it";
    ASSERT_NE(back.Find({2, 3, false}), nullptr);
    EXPECT_DOUBLE_EQ(back.Find({2, 3, false})->bestAccuracy, 10.0);
    EXPECT_EQ(back.Find({1, 1, false}), nullptr);
}

TEST(TimingHistoryTest, DamagedEntriesAreDroppedAndTheRestKept) {
    const char* xml =
        "<TimingHistory>"
        "<Stage level='9' stage='1' best='50'><Attempt accuracy='50'/></Stage>"
        "<Stage level='1' stage='2' hard='false' best='900'>"
        "<Attempt accuracy='-5' early='-3' late='2' combo='7'/><Attempt accuracy='nan'/></Stage>"
        "</TimingHistory>";
    const TimingHistory history = TimingHistory::FromXml(xml);
    EXPECT_EQ(history.Find({9, 1, false}), nullptr);
    const TimingHistory::Stage* stage = history.Find({1, 2, false});
    ASSERT_NE(stage, nullptr);
    EXPECT_DOUBLE_EQ(stage->bestAccuracy, 100.0) << "clamped to a per cent";
    ASSERT_EQ(stage->attempts.size(), 2u);
    EXPECT_DOUBLE_EQ(stage->attempts[0].accuracy, 0.0);
    EXPECT_EQ(stage->attempts[0].early, 0);
    EXPECT_EQ(stage->attempts[0].late, 2);
    EXPECT_DOUBLE_EQ(stage->attempts[1].accuracy, 0.0);

    for (const char* bad : {"", "<not xml", "<Other/>"}) {
        EXPECT_EQ(TimingHistory::FromXml(bad).Find({1, 2, false}), nullptr) << bad;
    }
}

}  // namespace
