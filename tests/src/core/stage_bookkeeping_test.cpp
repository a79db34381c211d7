// The end-of-stage bookkeeping on plain records: no scene, no controller, no popup.
#include "src/core/stage_bookkeeping.h"

#include <gtest/gtest.h>

#include "src/persistence/player_game_state.h"
#include "src/persistence/save_game.h"
#include "tests/support/engine_test.h"

namespace {

using Result = StageBookkeeping::StageResult;

// Checks StageBookkeeping::Settle, which takes a finished stage, updates the save and the player's
// counters in place and returns what changed. The fixture holds both records, and Won() builds the
// result of a won stage. Effects add up from one call to the next, so a test that needs a known
// start has to reset both records itself.
class StageBookkeepingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        save.ResetSettings();
    }
    Result Won(int level, int stage, int score) {
        // The score is put in twice, as the stage's result and as the high score of the record
        // that goes with it, so the two agree.
        Result result{level, stage, EndGameStates::WIN, score, StageObject()};
        result.record.HighScore = score;
        return result;
    }

    SaveGame save;
    PlayerGameState player;
};

TEST_F(StageBookkeepingTest, ALostStageCountsOnlyAFailedStage) {
    // The best score is read beforehand, so the test does not depend on what a reset record starts
    // with.
    const int best = save.GetHighScore(1, 1);
    const auto outcome = StageBookkeeping::Settle(save, player, {1, 1, EndGameStates::LOOSE, 900, StageObject()});
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(player.failedStagesCount, 1);
    EXPECT_FALSE(outcome.newBest);
    EXPECT_EQ(save.GetHighScore(1, 1), best);
    EXPECT_EQ(player.pointsCollectorCount, 0);
}

TEST_F(StageBookkeepingTest, OnlyABetterScoreIsStoredAndCountsWhatItAdds) {
    struct Case {
        int score;
        bool newBest;
        int gained;
        int stored;
    };
    // The stored best starts at 1000.
    const Case cases[] = {{1250, true, 250, 1250}, {1000, false, 0, 1000}, {400, false, 0, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Settle changes both records, so each round starts again. Otherwise the 1250 stored by
        // the first row would be the best score that the second row has to beat.
        save.ResetSettings();
        // The 1000 goes straight into the save without Settle, so it adds nothing to the points
        // counter and only the round's own gain is counted.
        save.SetHihgScore(1, 2, Won(1, 2, 1000).record);
        player = PlayerGameState();
        const auto outcome = StageBookkeeping::Settle(save, player, Won(1, 2, c.score));
        EXPECT_EQ(outcome.newBest, c.newBest);
        // Only the improvement counts: 1250 over a best of 1000 adds 250, not 1250. An equal score
        // of 1000 is no new best and adds 0.
        EXPECT_EQ(outcome.pointsGained, c.gained);
        EXPECT_EQ(player.pointsCollectorCount, c.gained);
        EXPECT_EQ(save.GetHighScore(1, 2), c.stored);
        EXPECT_EQ(outcome.mainScore, save.GetMainScore());
    }
}

TEST_F(StageBookkeepingTest, AFifthStageOpensTheNextLevelOnceAndTheLastLevelNothing) {
    EXPECT_TRUE(StageBookkeeping::Settle(save, player, Won(1, 5, 10)).levelUnlocked);
    EXPECT_TRUE(save.IsLelevUnlocked(1));
    // A score of 20 beats the stored 10, so this is a new best, yet the level opens only once and
    // completeLevelsCount stays at 1.
    EXPECT_FALSE(StageBookkeeping::Settle(save, player, Won(1, 5, 20)).levelUnlocked) << "already open";
    EXPECT_EQ(player.completeLevelsCount, 1);
    EXPECT_FALSE(StageBookkeeping::Settle(save, player, Won(1, 4, 10)).levelUnlocked);
    for (int level = 2; level <= 4; ++level) save.UnlockNextLevel(level - 1);
    // Taken after the levels are opened by hand, so the comparison shows only what winning the
    // last level's fifth stage does.
    const int before = player.completeLevelsCount;
    StageBookkeeping::Settle(save, player, Won(5, 5, 10));
    EXPECT_EQ(player.completeLevelsCount, before) << "there is no level after the last";
}

}  // namespace
