// The bonus offer and its application at the stage start.
#include <gtest/gtest.h>

#include <map>

#include "src/scoring/bonuses_controller.h"
#include "src/scoring/score_controller.h"
#include "tests/src/core/game_test.h"

namespace {

// Samples the random draw for two levels, then follows one bonus from offer to effect. A test
// writes the offer into currentBonus, ChooseBonus makes it the won one, and SetBonus applies it to
// the game controller and to ScoreController. All of this is static state, so tear-down clears it
// before the base fixture goes.
class BonusesControllerTest : public GameTest {
protected:
    void TearDown() override {
        BonusesController::ResetBonuses();
        GameTest::TearDown();
    }
};

TEST_F(BonusesControllerTest, LevelOneNeverOffersTheAutoPlayerAndOffersTheBoosterHalfTheTime) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        controller()->SetCurrentLvl(level);
        // Indexing a map creates a missing entry as zero, so a kind that was never drawn reads as
        // 0 in the checks below.
        std::map<BonusesKind, int> drawn;
        for (int n = 0; n < 4000; ++n) ++drawn[BonusesController::ChooseRandomBonus()];
        EXPECT_EQ(drawn[BonusesKind::None], 0);
        if (level == 1) {
            EXPECT_EQ(drawn[BonusesKind::AutoPlayer], 0);
            // The draws are random, so the share is checked with a tolerance. For 4000 draws at
            // one half the standard deviation is about 32, which makes 150 more than four
            // deviations; for one quarter it is about 27 against the 120 allowed below.
            EXPECT_NEAR(drawn[BonusesKind::ComboBooster], 2000, 150);
        } else {
            for (auto kind : {BonusesKind::AutoPlayer, BonusesKind::ComboBooster, BonusesKind::MoreMisses,
                              BonusesKind::MoreMoreMisses}) {
                EXPECT_NEAR(drawn[kind], 1000, 120);
            }
        }
    }
}

TEST_F(BonusesControllerTest, AWonBonusIsAppliedAtEveryStartUntilTheOfferIsCleared) {
    struct Case {
        BonusesKind bonus;
        bool autoPlayer;
        bool booster;
        int bonusMisses;
    };
    const Case cases[] = {
        {BonusesKind::None, false, false, 0},           {BonusesKind::AutoPlayer, true, false, 0},
        {BonusesKind::ComboBooster, false, true, 0},    {BonusesKind::MoreMisses, false, false, 3},
        {BonusesKind::MoreMoreMisses, false, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bonus));
        BonusesController::ResetBonuses();
        BonusesController::currentBonus = c.bonus;
        BonusesController::ChooseBonus();
        int raised = 0;
        // Subscribing after ChooseBonus means that only the events of the two starts below are
        // counted.
        engine::Subscription token = BonusesController::OnBonusChange.Subscribe([&] { ++raised; });
        for (int start = 0; start < 2; ++start) {  // a stage started, then replayed
            // The score is reset before the bonus is applied, as the bonus writes into
            // ScoreController. On the second pass MoreMisses must give 3 again, not 6.
            ScoreController::ResetAll();
            BonusesController::SetBonus();
            EXPECT_EQ(controller()->ActiveAutoPlayer, c.autoPlayer);
            EXPECT_EQ(ScoreController::comboBooster(), c.booster);
            EXPECT_EQ(ScoreController::bonusMisses, c.bonusMisses);
        }
        // One event for each SetBonus, even when the bonus is None. The count is read before
        // ResetBonuses, so nothing raised by the clearing can enter it.
        EXPECT_EQ(raised, 2);
        BonusesController::ResetBonuses();
        EXPECT_FALSE(controller()->ActiveAutoPlayer);
        EXPECT_FALSE(ScoreController::comboBooster());
        EXPECT_EQ(ScoreController::bonusMisses, 0);
        EXPECT_EQ(BonusesController::choosenBonus, BonusesKind::None);
    }
}

TEST_F(BonusesControllerTest, ANewOfferDropsTheBonusWonBefore) {
    BonusesController::currentBonus = BonusesKind::MoreMisses;
    BonusesController::ChooseBonus();
    // Making a new offer both clears choosenBonus and leaves a real bonus on offer, so a later
    // SetBonus cannot apply the old win.
    BonusesController::GetRandomBonus();
    EXPECT_EQ(BonusesController::choosenBonus, BonusesKind::None);
    EXPECT_NE(BonusesController::GetCurrentBonus(), BonusesKind::None);
}

}  // namespace
