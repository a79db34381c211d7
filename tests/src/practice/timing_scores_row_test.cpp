// The timing line of the scores screen: it shows the stored history of the stage the table shows,
// follows the table's choice, and stays hidden for a stage never played.
#include <gtest/gtest.h>

#include "engine/core/options.h"
#include "src/practice/practice_start.h"
#include "src/practice/timing_history.h"
#include "src/scenes/scores_scene.h"
#include "src/screens/scores_scene_controller.h"
#include "tests/src/screens/main_menu_fixture.h"

namespace {

class TimingScoresRowTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::SceneManager::Register(ScoresScene::NAME, ScoresScene::BUILD_INDEX, ScoresScene::Build);
        PracticeStart::Begin(engine::Options{});
    }
    void TearDown() override {
        if (PracticeStart* practice = PracticeStart::Instance()) engine::Destroy(practice->gameObject());
        MenuTest::TearDown();
    }
    static engine::GameObject* Line() { return engine::GameObject::FindInScenes("ScoresScene/Column/Timing"); }
};

TEST_F(TimingScoresRowTest, ShowsTheHistoryOfTheChosenStageOnly) {
    TimingHistory history;
    history.Add({1, 1, false}, {91.25, 3, 4, 20});
    history.Add({1, 1, false}, {80.0, 5, 1, 12});
    history.Save();
    Open(ScoresScene::NAME);
    // Found while shown; kept, since a hidden object is not found by path.
    engine::GameObject* line = Line();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy());
    engine::GameObject* number = line->Find("Number");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(number->GetComponent<engine::Text>()->text, "LAST 80.0 %   BEST 91.2 %   2 ATTEMPTS");

    Tap("ScoresScene/CanvasScores/Panel/Stages/2");
    EXPECT_FALSE(line->activeInHierarchy()) << "stage 2 was never played";
    Tap("ScoresScene/CanvasScores/Panel/Stages/1");
    EXPECT_TRUE(line->activeInHierarchy());
    Tap("ScoresScene/CanvasScores/Panel/Difficulty/Hard");
    EXPECT_FALSE(line->activeInHierarchy()) << "the history is kept per difficulty";
}

}  // namespace
