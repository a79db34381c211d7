// Judging a tap by the note's distance to the pad's target, and what each judgement books.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "src/scoring/hit_controller.h"
#include "src/scoring/score_controller.h"
#include "tests/src/core/game_test.h"

namespace {

// Hands distances straight to HitController, with no note or pad involved, and checks the result
// on three sides: the returned verdict and state, the label that is shown, and what
// ScoreController booked. Set-up builds one controller over four label children, in a batch so
// that it wakes once they exist. ScoreController's counters are static and run on within a test:
// tests that loop over rows reset them, and the others count on starting from zero.
class HitControllerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::World::BeginBatch();
        engine::GameObject* object = engine::GameObject::Create("HitController");
        for (const char* name : {"Miss", "Good", "Brilliant", "Perfect"}) engine::GameObject::Create(name, object);
        hit = object->AddComponent<HitController>();
        engine::World::EndBatch();
    }

    // Returns the first active label, with Miss looked at first, so a label left on from an
    // earlier hit can hide the newer one and fail the comparison. That makes it a check that old
    // labels are switched off.
    const char* Shown() {
        for (const char* name : {"Miss", "Good", "Brilliant", "Perfect"}) {
            if (hit->gameObject()->Find(name)->activeSelf()) return name;
        }
        return "none";
    }

    HitController* hit = nullptr;
};

TEST_F(HitControllerTest, TheDistanceDecidesTheJudgementAtEachBorder) {
    struct Case {
        float distance;
        HitKind kind;
        bool hitThat;
        bool waveHit;
        int points;  // NORMAL, first hit of a run: no combo bonus yet
    };
    // A border belongs to the better judgement: exactly 2 is Good, 1 is Brilliant and 0.5 is
    // Perfect, while 2.001 is already a Miss.
    const Case cases[] = {
        {2.25f, HitKind::Miss, false, false, -25}, {2.001f, HitKind::Miss, false, false, -25},
        {2.0f, HitKind::Good, true, false, 1},     {1.001f, HitKind::Good, true, false, 1},
        {1.0f, HitKind::Brilliant, true, true, 2}, {0.501f, HitKind::Brilliant, true, true, 2},
        {0.5f, HitKind::Perfect, true, true, 3},   {0.0f, HitKind::Perfect, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        // Above and below the target alike.
        for (float sign : {1.0f, -1.0f}) {
            // Reset for each sign as well, because the points hold only for the first hit of a
            // run.
            ScoreController::ResetAll();
            // With a distance of 2.25 the second height is -0.75 on one side and -5.25 on the
            // other; both must judge alike.
            EXPECT_EQ(hit->Hit(-3.0f, -3.0f + sign * c.distance, false), c.hitThat);
            EXPECT_EQ(hit->hitKind, c.kind);
            EXPECT_EQ(hit->WaveHit(), c.waveHit);
            // Sums such as -3 + 0.501 are rounded in float, hence the tolerance, whereas the
            // borders 2, 1 and 0.5 come out exact.
            EXPECT_NEAR(hit->distance, c.distance, 1e-5);
            EXPECT_EQ(ScoreController::score, c.points);
            EXPECT_STREQ(Shown(), HitKindName(c.kind));
            const StageObject& stage = ScoreController::currentStageObject;
            EXPECT_EQ(stage.GoodCount, c.kind == HitKind::Good ? 1 : 0);
            EXPECT_EQ(stage.BrilliantCount, c.kind == HitKind::Brilliant ? 1 : 0);
            EXPECT_EQ(stage.PerfectCount, c.kind == HitKind::Perfect ? 1 : 0);
            EXPECT_EQ(ScoreController::misses, c.kind == HitKind::Miss ? 1 : 0);
            EXPECT_EQ(ScoreController::combo, c.kind == HitKind::Miss ? 0 : 1);
        }
    }
}

TEST_F(HitControllerTest, ARecordedNoteIsAHitWithoutJudgementOrPoints) {
    // A Perfect first, which books one count and sets the wave flag. The checks below then show
    // that a recorded note clears the flag and leaves the count at 1.
    hit->Hit(0.0f, 0.2f, false);
    const int before = ScoreController::score;
    // At distance 5 this would be a Miss costing 25 points if the last argument were false.
    EXPECT_TRUE(hit->Hit(0.0f, 5.0f, true));
    EXPECT_FALSE(hit->WaveHit());
    EXPECT_EQ(ScoreController::score, before);
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_EQ(ScoreController::currentStageObject.PerfectCount, 1);
}

TEST_F(HitControllerTest, HitsEarnTheirPointsPlusTheBonusOfTheComboTheyJoin) {
    // NORMAL: steps at 3, 5 and 7 hits; bonuses 2, 3, 5 (doubled by the booster).
    struct Case {
        bool booster;
        int gains[8];
    };
    // A Perfect is worth 3, and the hit that reaches a step already earns its bonus: hit 3 gives 3
    // + 2 = 5, hit 5 gives 3 + 3 = 6 and hit 7 gives 3 + 5 = 8. With the booster these are 3 + 4 =
    // 7, 3 + 6 = 9 and 3 + 10 = 13.
    const Case cases[] = {
        {false, {3, 3, 5, 5, 6, 6, 8, 8}},
        {true, {3, 3, 7, 7, 9, 9, 13, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.booster ? "booster" : "no booster");
        ScoreController::ResetAll();
        ScoreController::comBu = c.booster;
        for (int n = 0; n < 8; ++n) {
            const int before = ScoreController::score;
            hit->Hit(0.0f, 0.0f, false);
            EXPECT_EQ(ScoreController::score - before, c.gains[n]) << "hit " << n + 1;
        }
    }
}

TEST_F(HitControllerTest, AnEarlyMissBreaksTheComboAndAGoodHitKeepsIt) {
    hit->Hit(0.0f, 0.0f, false);
    hit->Hit(0.0f, 1.5f, false);  // Good
    // The Good hit extends the run that the Perfect began, so any hit counts towards the combo,
    // not just the best ones.
    EXPECT_EQ(ScoreController::combo, 2);
    hit->Hit(0.0f, 3.0f, false);  // too early: a miss
    EXPECT_EQ(ScoreController::combo, 0);
    EXPECT_EQ(ScoreController::misses, 1);
}

TEST_F(HitControllerTest, ATapOnAnEmptyPadIsAMissShownAsMiss) {
    hit->Hit(0.0f, 0.0f, false);
    // There is no note to measure, so no distance is passed, but the tap is booked like a judged
    // Miss: the combo ends, one miss is added and 25 points go, leaving -22.
    hit->MissHit();
    EXPECT_EQ(ScoreController::combo, 0);
    EXPECT_EQ(ScoreController::misses, 1);
    EXPECT_EQ(ScoreController::score, 3 - 25);
    EXPECT_STREQ(Shown(), "Miss");
}

}  // namespace
