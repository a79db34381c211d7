// The end-of-stage popup in the garage: the rows, what a won and a lost stage show, the bonus
// caption, where each button leads, and the congratulation part of a finished game.
#include <gtest/gtest.h>

#include "engine/ui/animator.h"
#include "src/persistence/stage_object.h"
#include "src/scoring/score_controller.h"
#include "tests/src/stages/garage_fixture.h"

namespace {

class EndGamePopupTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
        OpenGarage();
    }
    std::string Text(const std::string& row) {
        return At(std::string(NORMAL) + "/Canvas/" + row)->GetComponent<engine::Text>()->text;
    }
    glm::vec3 Local(const std::string& path) { return At(std::string(NORMAL) + "/" + path)->transform.localPosition; }
    // Shows the summary for a stage ended with `misses` misses (5 loses it).
    void ShowWith(int misses, const StageObject& stage = StageObject()) {
        ScoreController::misses = misses;
        summary()->Show(1234, 5678, stage);
    }
};

TEST_F(EndGamePopupTest, TheNineRowsShareTheirSpanEvenly) {
    EXPECT_EQ(EndGamePopup::RowStep(9), 48);
    EXPECT_EQ(EndGamePopup::RowStep(2), 385);
    EXPECT_EQ(EndGamePopup::RowStep(1), 0);
    EXPECT_EQ(EndGamePopup::RowStep(0), 0);
    const float expected[9] = {200, 152, 104, 56, 8, -40, -88, -136, -184};
    const auto& rows = At(std::string(NORMAL) + "/Canvas")->children();
    ASSERT_EQ(rows.size(), 9u);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->transform.localPosition.y, expected[i]) << i;
}

TEST_F(EndGamePopupTest, ALostStageShowsTheFailedLayoutAndNoCharacters) {
    const glm::vec3 next = Local("Back/Next");
    const glm::vec3 stages = Local("Back/ChooseStage");
    ShowWith(5);
    driver.RunSeconds(1.0);
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Failed"));
    EXPECT_FALSE(Shown(std::string(NORMAL) + "/Title/Passed"));
    EXPECT_FALSE(Shown(std::string(NORMAL) + "/Back/Next"));
    EXPECT_EQ(Local("Back/Repeat"), next);
    EXPECT_EQ(Local("Back/ChooseStage"), glm::vec3(stages.x, 0.0f, stages.z));
    EXPECT_FALSE(Shown("EndGamePopup/FullScreenPopup/Characters"));

    // A win afterwards puts every button back in its place.
    summary()->HideWithoutAnimation();
    ShowWith(0);
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Back/Next"));
    EXPECT_EQ(Local("Back/ChooseStage"), stages);
}

TEST_F(EndGamePopupTest, AWonStageShowsThePassedTitleAndTheBandEntersHalfASecondLater) {
    ShowWith(0);
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Passed"));
    EXPECT_FALSE(Shown(std::string(NORMAL) + "/Title/Failed"));
    driver.RunSeconds(0.4);
    EXPECT_FALSE(Shown("EndGamePopup/FullScreenPopup/Characters"));
    driver.RunSeconds(0.2);
    EXPECT_TRUE(Shown("EndGamePopup/FullScreenPopup/Characters"));
    EXPECT_TRUE(At("EndGamePopup/FullScreenPopup/Characters")->GetComponent<engine::Animator>()->IsInState("Enter"));
}

TEST_F(EndGamePopupTest, TheRowsShowTheStageRecordAtTheDifficultysPrices) {
    struct Case {
        LevelsDifficulty difficulty;
        int misses;
        int noMiss, allPerfect;
        const char* caption;
        const char* bonus;
    };
    const Case cases[] = {{LevelsDifficulty::NORMAL, 0, 100, 0, "no miss bonus", "100"},
                          {LevelsDifficulty::NORMAL, 0, 0, 300, "perfect bonus", "300"},
                          {LevelsDifficulty::NORMAL, 2, 0, 0, "no miss bonus", "0"},
                          {LevelsDifficulty::HARD, 5, 0, 0, "no miss bonus", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        controller()->SetLevelDifficulty(c.difficulty);
        StageObject stage;
        stage.PerfectCount = 12;
        stage.BrilliantCount = 3;
        stage.GoodCount = 2;
        stage.MissesCount = c.misses;
        stage.Combo = 90;
        stage.ComboMisses = 1;
        stage.NoMissesBonus = c.noMiss;
        stage.AllPerfectBonus = c.allPerfect;
        stage.LevelBonus = 250;
        ShowWith(c.misses, stage);
        const int miss = Constants::Scores::MISS_POINTS();
        EXPECT_EQ(Text("Score/Number"), "1234");
        EXPECT_EQ(Text("HighScore/Number"), "5678");
        EXPECT_EQ(Text("Perfect/Number"), "12 x " + std::to_string(Constants::Scores::PERFECT_POINTS()));
        EXPECT_EQ(Text("Brilliant/Number"), "3 x " + std::to_string(Constants::Scores::BRILLIANT_POINTS()));
        EXPECT_EQ(Text("Good/Number"), "2 x " + std::to_string(Constants::Scores::GOOD_POINTS()));
        EXPECT_EQ(Text("Miss/Number"), std::to_string(c.misses) + " x " + std::to_string(miss));
        EXPECT_EQ(Text("Combo/Number"), std::to_string(90 + miss * 2));
        EXPECT_EQ(Text("Bonuses"), c.caption);
        EXPECT_EQ(Text("Bonuses/Number"), c.bonus);
        EXPECT_EQ(Text("LevelBonus/Number"), "250");
        summary()->HideWithoutAnimation();
    }
}

TEST_F(EndGamePopupTest, OpeningTheSummaryUsesUpTheBonusAndClosesTheChooser) {
    ASSERT_TRUE(chooser()->IsActive());
    BonusesController::currentBonus = BonusesKind::MoreMisses;
    BonusesController::ChooseBonus();
    int ended = 0;
    engine::Subscription counting = EndGamePopup::OnGameEnd.Subscribe([&] { ++ended; });
    ShowWith(0);
    driver.RunSeconds(0.3);
    EXPECT_FALSE(chooser()->IsActive());
    EXPECT_EQ(BonusesController::choosenBonus, BonusesKind::None);
    EXPECT_EQ(ended, 1);
}

TEST_F(EndGamePopupTest, NextGoesOnToTheNextStageOrLevel) {
    struct Case {
        int level, stage;
        const char* scene;  // loaded next; none when the next stage starts in place
        int nextLevel, nextStage;
    };
    const Case cases[] = {{1, 3, nullptr, 1, 4}, {2, 5, "Level2Club", 3, 1}, {5, 5, "MainMenuScene", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10 + c.stage);
        OpenGarage();
        built.clear();
        controller()->SetCurrentLvl(c.level);
        controller()->SetCurrentStage(c.stage);
        ShowWith(0);
        driver.RunSeconds(0.3);
        Click(std::string(NORMAL) + "/Back/Next");
        driver.Step();
        EXPECT_EQ(controller()->CurrentLvl(), c.nextLevel);
        EXPECT_EQ(controller()->CurrentStage(), c.nextStage);
        if (c.scene) {
            EXPECT_EQ(built, std::vector<std::string>{c.scene});
        } else {
            EXPECT_TRUE(built.empty());
            EXPECT_TRUE(player()->IsPlaying()) << "the next stage starts at once";
            driver.RunSeconds(0.3);
            EXPECT_FALSE(summary()->IsActive());
            EXPECT_FALSE(chooser()->IsActive());
        }
    }
}

TEST_F(EndGamePopupTest, TheFinishedGameOpensOnTheCongratulationFirst) {
    controller()->SetCurrentLvl(5);
    controller()->SetCurrentStage(5);
    ShowWith(0);
    EXPECT_TRUE(Shown("EndGamePopup/FullScreenPopup/EndEndGame"));
    EXPECT_FALSE(Shown(NORMAL));
    Click("EndGamePopup/FullScreenPopup/EndEndGame/UIContinueButton");
    EXPECT_FALSE(Shown("EndGamePopup/FullScreenPopup/EndEndGame"));
    EXPECT_TRUE(Shown(NORMAL));
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Back/Next"));
}

TEST_F(EndGamePopupTest, BackToTheStagesClosesAtOnceAndOpensTheChooser) {
    ShowWith(5);
    driver.RunSeconds(0.3);
    Click(std::string(NORMAL) + "/Back/ChooseStage");
    EXPECT_FALSE(summary()->IsActive());
    EXPECT_FALSE(Shown("EndGamePopup/FullScreenPopup"));
    EXPECT_TRUE(chooser()->IsActive());
    EXPECT_TRUE(Shown(CHOOSE));
}

TEST_F(EndGamePopupTest, RepeatClosesTheSummaryAndTheChooserRestartsTheStage) {
    StartStage(2);
    driver.RunSeconds(1.0);
    ScoreController::misses = 5;
    controller()->ShowEndGamePopup();
    driver.RunSeconds(0.3);
    ASSERT_TRUE(summary()->IsActive());
    Click(std::string(NORMAL) + "/Back/Repeat");
    driver.RunSeconds(0.5);
    EXPECT_FALSE(summary()->IsActive());
    EXPECT_FALSE(chooser()->IsActive());
    EXPECT_EQ(controller()->CurrentStage(), 2);
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_TRUE(player()->IsPlaying());
}

}  // namespace
