// The combo badges, the miss-combo warning and the end-of-stage bonuses.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "src/core/constants.h"
#include "src/persistence/player_game_state.h"
#include "src/scoring/bonuses_controller.h"
#include "src/scoring/combo_controller.h"
#include "src/scoring/score_controller.h"
#include "tests/src/core/game_test.h"

namespace {

using engine::GameObject;

// Drives ScoreController's static counters directly, without notes or a scene, and reads the
// result from the badge objects, the miss-combo warning and the current stage's record. Tests that
// watch a display call MakeCombo before they feed in hits or misses, because the component reacts
// to changes as they happen. Difficulty is shared state, so the tests that switch it to HARD
// return it to NORMAL at their end.
class ComboAndBonusesTest : public GameTest {
protected:
    ComboController* MakeCombo() {
        // Waking is held back until EndBatch, so the component wakes with its four children in
        // place and hidden.
        engine::World::BeginBatch();
        GameObject* object = GameObject::Create("Combo");
        for (const char* name : {"ComboX2", "ComboX3", "ComboX5", "MissCombo"})
            GameObject::Create(name, object)->SetActive(false);
        auto* combo = object->AddComponent<ComboController>();
        engine::World::EndBatch();
        return combo;
    }
    // Reports the first active badge in the order X2, X3, X5. The result is a C string, so callers
    // compare it by content with EXPECT_STREQ.
    const char* ShownBadge(ComboController* combo) {
        for (const char* name : {"ComboX2", "ComboX3", "ComboX5"}) {
            if (combo->gameObject()->Find(name)->activeSelf()) return name;
        }
        return "none";
    }
};

// The badge depends on the bonus value itself and not on the step: 10 still shows ComboX5 and 8
// shows ComboX2, while 16, 30 and 50 belong to no badge.
TEST_F(ComboAndBonusesTest, TheBadgeFollowsTheExactBonusValueAndHardWithTheBoosterShowsNone) {
    struct Case {
        LevelsDifficulty difficulty;
        bool booster;
        const char* badges[3];  // at the three combo steps
    };
    const Case cases[] = {
        {LevelsDifficulty::NORMAL, false, {"ComboX2", "ComboX3", "ComboX5"}},  // 2, 3, 5
        {LevelsDifficulty::NORMAL, true, {"ComboX2", "ComboX3", "ComboX5"}},   // 4, 6, 10
        {LevelsDifficulty::HARD, false, {"ComboX2", "ComboX3", "ComboX5"}},    // 8, 15, 25
        {LevelsDifficulty::HARD, true, {"none", "none", "none"}},              // 16, 30, 50
    };
    ComboController* combo = MakeCombo();
    // MakeCombo sets no position, so this one comes from the component.
    EXPECT_EQ(combo->transform()->position(), glm::vec3(0.0f, 2.5f, 0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.difficulty == LevelsDifficulty::HARD ? "HARD" : "NORMAL")
                                        << (c.booster ? " booster" : ""));
        controller()->SetLevelDifficulty(c.difficulty);
        // The difficulty's enum value is the row index, so the order of the enum and of the table
        // must agree.
        const int* steps = Constants::LevelsParameters::COMBO_VALUES[static_cast<int>(c.difficulty)];
        for (int step = 0; step < 3; ++step) {
            // Each step is reached again from zero, so its badge cannot be left over from the step
            // before. The booster flag is set after the reset so that the reset cannot undo it.
            ScoreController::ResetAll();
            ScoreController::comBu = c.booster;
            // Stops one hit short of the step: for a step at 3 it books two hits, and the call
            // after the check books the third.
            for (int hits = 1; hits < steps[step]; ++hits) ScoreController::Combo(1);
            // Just below the second or third step the previous badge may rightly be showing, so
            // "none" is expected only ahead of the first.
            if (step == 0) {
                EXPECT_STREQ(ShownBadge(combo), "none") << "below the first step";
            }
            ScoreController::Combo(1);
            EXPECT_STREQ(ShownBadge(combo), c.badges[step]) << "step " << step;
        }
        ScoreController::Combo(0);
        EXPECT_STREQ(ShownBadge(combo), "none") << "a broken combo hides the badge";
    }
    controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
}

TEST_F(ComboAndBonusesTest, EveryMissCountChangeDuringAMissComboCountsAndRestartsTheWarning) {
    ComboController* combo = MakeCombo();
    // This bonus adds six allowed misses, which keeps the stage further from being lost while the
    // misses below are booked.
    BonusesController::currentBonus = BonusesKind::MoreMoreMisses;
    BonusesController::ChooseBonus();
    BonusesController::SetBonus();
    GameObject* warning = combo->MissCombo();
    ScoreController::Misses(1);
    ScoreController::Misses(1);
    EXPECT_FALSE(warning->activeSelf()) << "two misses in a row are no miss combo yet";
    EXPECT_EQ(ScoreController::currentStageObject.ComboMisses, 0);
    ScoreController::Misses(1);
    EXPECT_TRUE(warning->activeSelf());
    EXPECT_EQ(ScoreController::currentStageObject.ComboMisses, 1);
    // The run is already a miss combo, so a change in either direction counts: the third miss made
    // it 1, and this makes it 2.
    ScoreController::Misses(-1);  // a rescue taking misses back while the run is on counts too
    EXPECT_EQ(ScoreController::currentStageObject.ComboMisses, 2);
    ScoreController::Combo(1);  // a hit ends the run
    // The new run is only one miss long, under the three that make a miss combo, so the count
    // stays at 2.
    ScoreController::Misses(1);
    EXPECT_EQ(ScoreController::currentStageObject.ComboMisses, 2);
    BonusesController::ResetBonuses();
}

TEST_F(ComboAndBonusesTest, AResetAfterAStageLostInAMissComboCountsNothingMoreAndLeavesTheWarningOff) {
    ComboController* combo = MakeCombo();
    // Books as many misses as the difficulty allows without a hit between them, so the stage is
    // lost while the miss combo is still running.
    for (int k = 0; k < Constants::GameModel::GetDiffMisses(); ++k) ScoreController::Misses(1);
    // Read after the loss, so the comparison covers ResetAll alone. The reset changes the miss
    // count too, and it must not be taken for one more change within the run.
    const int progress = PlayerGameState::Instance()->missComboCount;
    GameObject* warning = combo->MissCombo();
    // Switched off by hand first; if the warning is on afterwards, the reset turned it on.
    warning->SetActive(false);
    ScoreController::ResetAll();
    EXPECT_EQ(PlayerGameState::Instance()->missComboCount, progress);
    EXPECT_FALSE(warning->activeSelf());
}

TEST_F(ComboAndBonusesTest, AWonStageEarnsItsLevelBonusAndOneOfTheTwoCleanStageBonuses) {
    struct Case {
        const char* name;
        LevelsDifficulty difficulty;
        int level, stage;
        int good, brilliant, perfect, misses;
        int levelBonus, noMisses, allPerfect;
    };
    // The two clean-stage bonuses exclude each other. Ten Perfects earn 300 and no no-misses
    // bonus, a single Good or Brilliant turns that into the no-misses bonus (100 on NORMAL, 500 on
    // HARD), and one miss forfeits both even with ten Perfects.
    const Case cases[] = {
        {"all perfect", LevelsDifficulty::NORMAL, 4, 5, 0, 0, 10, 0, 2150, 0, 300},
        {"one good", LevelsDifficulty::NORMAL, 1, 2, 1, 0, 9, 0, 400, 100, 0},
        {"one brilliant, HARD", LevelsDifficulty::HARD, 2, 3, 0, 1, 9, 0, 7000, 500, 0},
        {"a miss", LevelsDifficulty::NORMAL, 1, 1, 0, 0, 10, 1, 250, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller()->SetLevelDifficulty(c.difficulty);
        controller()->SetCurrentLvl(c.level);
        controller()->SetCurrentStage(c.stage);
        // ResetAll zeroes the counters, so it has to run before the row's numbers are written in.
        ScoreController::ResetAll();
        // A reference, because the counts must land in the very object that SetBonuses reads and
        // fills.
        StageObject& stage = ScoreController::currentStageObject;
        stage.GoodCount = c.good;
        stage.BrilliantCount = c.brilliant;
        stage.PerfectCount = c.perfect;
        ScoreController::misses = c.misses;
        ScoreController::combo = 12;  // a long combo: its bonus must not ride on the stage bonuses
        ScoreController::comBu = true;
        ScoreController::score = 1000;
        ScoreController::SetBonuses();
        EXPECT_EQ(stage.LevelBonus, c.levelBonus);
        EXPECT_EQ(stage.NoMissesBonus, c.noMisses);
        EXPECT_EQ(stage.AllPerfectBonus, c.allPerfect);
        // The first row gives 1000 + 2150 + 0 + 300 = 3450; a combo bonus slipping in would push
        // the sum above that.
        EXPECT_EQ(ScoreController::score, 1000 + c.levelBonus + c.noMisses + c.allPerfect);
        EXPECT_EQ(stage.HighScore, ScoreController::score);
    }
    controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
}

}  // namespace
