// The stage bookkeeping: the misses limit and the game over, the miss-combo penalty.
#include <gtest/gtest.h>

#include "src/core/events_log.h"
#include "src/scoring/bonuses_controller.h"
#include "src/scoring/score_controller.h"
#include "tests/src/core/game_test.h"

namespace {

class ScoreControllerTest : public GameTest {};

TEST_F(ScoreControllerTest, TheMissThatReachesTheLimitLosesTheStageWithEachBonus) {
    struct Case {
        BonusesKind bonus;
        int limit;
    };
    const Case cases[] = {{BonusesKind::None, 5}, {BonusesKind::MoreMisses, 8}, {BonusesKind::MoreMoreMisses, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        ScoreController::ResetAll();
        BonusesController::currentBonus = c.bonus;
        BonusesController::ChooseBonus();
        BonusesController::SetBonus();
        EventsLog::ResetCounts();
        for (int m = 1; m < c.limit; ++m) ScoreController::Misses(1);
        EXPECT_EQ(EventsLog::counts().gameOvers, 0);
        ScoreController::Misses(1);
        EXPECT_EQ(ScoreController::misses, c.limit);
        EXPECT_EQ(EventsLog::counts().gameOvers, 1) << "lost at once";

        // Past the limit misses are neither counted nor charged, and the stage is not lost twice.
        const int score = ScoreController::score;
        ScoreController::Misses(1);
        EXPECT_EQ(ScoreController::misses, c.limit);
        EXPECT_EQ(ScoreController::score, score);
        EXPECT_EQ(EventsLog::counts().gameOvers, 1);
        BonusesController::ResetBonuses();
    }
}

TEST_F(ScoreControllerTest, FromTheThirdMissInARowEachMissCostsThreeTimesAndAHitEndsTheRun) {
    BonusesController::currentBonus = BonusesKind::MoreMoreMisses;  // room for eight misses
    BonusesController::ChooseBonus();
    BonusesController::SetBonus();
    const int costs[] = {-25, -25, -75, -75};
    for (int cost : costs) {
        const int before = ScoreController::score;
        ScoreController::Misses(1);
        EXPECT_EQ(ScoreController::score - before, cost);
    }
    EXPECT_LT(ScoreController::score, 0) << "the score may fall below zero";
    ScoreController::Combo(1);  // a hit
    const int before = ScoreController::score;
    ScoreController::Misses(1);
    EXPECT_EQ(ScoreController::score - before, -25);
}

}  // namespace
