// The game tables: the difficulty-dependent getters, the bonus tables' indexing, the marker tables
// and the pause-proof frame time.
#include "src/core/constants.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "src/core/independent_time.h"
#include "tests/src/core/game_test.h"

using Scores = Constants::Scores;

class ConstantsTest : public GameTest {};

// Each getter in both forms: at the difficulty being played, and at a difficulty given.
#define BOTH_FORMS(getter) [] { return getter(); }, [](LevelsDifficulty d) { return getter(d); }

TEST_F(ConstantsTest, DifficultyDependentGettersFollowTheDifficultyAtEachRead) {
    struct Case {
        const char* name;
        std::function<int()> read;
        std::function<int(LevelsDifficulty)> of;
        int normal;
        int hard;
    };
    const Case cases[] = {
        {"PERFECT_POINTS", BOTH_FORMS(Scores::PERFECT_POINTS), 3, 15},
        {"BRILLIANT_POINTS", BOTH_FORMS(Scores::BRILLIANT_POINTS), 2, 10},
        {"GOOD_POINTS", BOTH_FORMS(Scores::GOOD_POINTS), 1, 5},
        {"MISS_POINTS", BOTH_FORMS(Scores::MISS_POINTS), -25, -125},
        {"NO_MISS_BONUS", BOTH_FORMS(Scores::NO_MISS_BONUS), 100, 500},
        {"ALL_PERFECT_BONNUS", BOTH_FORMS(Scores::ALL_PERFECT_BONNUS), 300, 1500},
        {"COMBO_1", BOTH_FORMS(Scores::COMBO_1), 2, 8},
        {"COMBO_2", BOTH_FORMS(Scores::COMBO_2), 3, 15},
        {"COMBO_3", BOTH_FORMS(Scores::COMBO_3), 5, 25},
        {"GetDiffMisses", BOTH_FORMS(Constants::GameModel::GetDiffMisses), 5, 5},
        {"COMBO_VALUES[0]", [] { return Constants::LevelsParameters::CurrentComboValues()[0]; },
         [](LevelsDifficulty d) { return Constants::LevelsParameters::ComboValues(d)[0]; }, 3, 5},
        {"COMBO_VALUES[2]", [] { return Constants::LevelsParameters::CurrentComboValues()[2]; },
         [](LevelsDifficulty d) { return Constants::LevelsParameters::ComboValues(d)[2]; }, 7, 13},
    };
    for (const Case& c : cases) {
        controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
        EXPECT_EQ(c.read(), c.normal) << c.name;
        controller()->SetLevelDifficulty(LevelsDifficulty::HARD);
        EXPECT_EQ(c.read(), c.hard) << c.name;
        // The given difficulty wins over the one being played.
        EXPECT_EQ(c.of(LevelsDifficulty::NORMAL), c.normal) << c.name;
        controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
        EXPECT_EQ(c.read(), c.normal) << c.name << " after switching back";
        EXPECT_EQ(c.of(LevelsDifficulty::HARD), c.hard) << c.name;
    }
}

TEST_F(ConstantsTest, BonusTablesAreIndexedLevelFirstThenStage) {
    controller()->SetLevelDifficulty(LevelsDifficulty::HARD);
    EXPECT_EQ(Scores::LevelBonus(2, 3), 7000);
    EXPECT_EQ(Scores::LevelBonus(3, 2), 4600);
    controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
    EXPECT_EQ(Scores::LevelBonus(4, 5), 2150);
    EXPECT_EQ(Scores::LevelBonus(5, 4), 400);
    EXPECT_EQ(Scores::LevelBonus(0, 1), 0);
    EXPECT_EQ(Scores::LevelBonus(1, 6), 0);
    EXPECT_EQ(Scores::LevelBonus(LevelsDifficulty::HARD, 2, 3), 7000);
}

TEST(ConstantsTables, MarkersAndNames) {
    EXPECT_EQ(Constants::LevelsParameters::LEVEL2_MARKERS[2], 192.0f);
    EXPECT_EQ(Constants::LevelsParameters::MarkersOfLevel(2), &Constants::LevelsParameters::LEVEL2_MARKERS);
    EXPECT_EQ(Constants::LevelsParameters::MarkersOfLevel(6), nullptr);
    // Level 2 is the party scene, level 3 the club.
    EXPECT_EQ(Constants::ScenesNames::OfLevel(2), "Level3Party");
    EXPECT_EQ(Constants::ScenesNames::OfLevel(3), "Level2Club");
    EXPECT_EQ(Constants::SongNames::OfLevel(2), "Ellectro");
    EXPECT_EQ(Constants::GameModel::LevelNames[4], "Ibiza");
}

TEST_F(ConstantsTest, IndependentTimeKeepsRunningWhilePausedAndStartsWithTheWholeTimeSinceStart) {
    driver.Step(30);  // half a second passes before the component exists
    engine::GameObject::Create("Clock")->AddComponent<IndependentTime>();
    driver.Step();
    EXPECT_NEAR(IndependentTime::deltaTime, engine::Time::realtimeSinceStartup, 1e-5);
    engine::Time::timeScale = 0.0f;
    driver.Step();
    EXPECT_NEAR(IndependentTime::deltaTime, driver.step(), 1e-5);
    engine::Time::timeScale = 1.0f;
}
