// The scores scene: where it opens, what the table shows for a stored record at each difficulty,
// the difficulty it leaves behind, the game-services buttons signed out and in, and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "src/input/current_save_game.h"
#include "src/localization/localization_manager.h"
#include "src/localization/resources_collection.h"
#include "src/persistence/xml_record_writer.h"
#include "src/scenes/scores_scene.h"
#include "src/persistence/game_platform.h"
#include "src/screens/info_popup.h"
#include "src/persistence/settings.h"
#include "src/screens/focus_navigator.h"
#include "src/screens/scores_scene_controller.h"
#include "src/screens/ui_scores_scene_button.h"
#include "tests/src/screens/main_menu_fixture.h"

namespace {

class ScoresSceneTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::SceneManager::Register(ScoresScene::NAME, ScoresScene::BUILD_INDEX, ScoresScene::Build);
        // The rate popup that may end the menu's intro would catch the taps meant for the menu.
        Settings::Instance()->SetValue(SettingsValuesNames::RateUs, false);
    }

    ScoresSceneController* scores() const { return engine::FindObjectOfType<ScoresSceneController>(); }
    std::string TextAt(const std::string& path) const {
        engine::GameObject* object = engine::GameObject::FindInScenes(path);
        if (!object || !object->GetComponent<engine::Text>()) return "<no text at " + path + ">";
        return object->GetComponent<engine::Text>()->text;
    }
    std::string Table(const std::string& path) const {
        return TextAt("ScoresScene/CanvasScores/Panel/ScoresView/ScoresPart/" + path);
    }
    std::string Row(const std::string& row) const { return "ScoresScene/CanvasScores/Panel/" + row; }
    // The names of the selected buttons of a row, joined.
    std::string Selected(const std::string& row) const {
        std::string names;
        for (const auto& child : engine::GameObject::FindInScenes(Row(row))->children()) {
            auto* button = child->GetComponent<UIScoresSceneButton>();
            if (button && button->isActive()) names += (names.empty() ? "" : ",") + child->name;
        }
        return names;
    }
    void TapRow(const std::string& row, const std::string& button) { Tap(Row(row) + "/" + button); }

    static StageObject Record(int high, int perfect, int brilliant, int good, int misses, int combo, int comboMisses,
                              int noMiss, int allPerfect, int levelBonus) {
        StageObject s(true);
        s.HighScore = high;
        s.PerfectCount = perfect;
        s.BrilliantCount = brilliant;
        s.GoodCount = good;
        s.MissesCount = misses;
        s.Combo = combo;
        s.ComboMisses = comboMisses;
        s.NoMissesBonus = noMiss;
        s.AllPerfectBonus = allPerfect;
        s.LevelBonus = levelBonus;
        return s;
    }
};

TEST_F(ScoresSceneTest, AFreshSaveOpensOnNormalLevelOneStageOneWithEveryNumberZero) {
    Open(ScoresScene::NAME);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(Selected("Difficulty"), "Normal");
    EXPECT_EQ(Selected("Levels"), "LevelBtn1");
    EXPECT_EQ(Selected("Stages"), "1");
    EXPECT_EQ(TextAt(Row("Levels/LevelBtn2")), "2. party");
    EXPECT_EQ(controller()->LevelDifficulty(), LevelsDifficulty::NORMAL);

    EXPECT_EQ(TextAt("ScoresScene/CanvasScores/MainScore/Text"), "TOTAL SCORE: 0");
    for (const char* number : {"HighScore/Number", "Perfect/Number", "Brilliant/Number", "Good/Number", "Miss/Number",
                               "ComboMistakes/Number", "Bonus/Number", "LvlBonus/Number"}) {
        EXPECT_EQ(Table(number), "0") << number;
    }
    EXPECT_EQ(Table("Perfect/Sum"), "\u00d7 3 = 0");
    EXPECT_EQ(Table("Miss/Sum"), "\u00d7 -25 = 0");
    EXPECT_EQ(Table("Bonus"), "no miss bonus");
    EXPECT_EQ(TextAt("ScoresScene/UIGameServicesButton/Canvas/Text"), "Log In");
}

TEST_F(ScoresSceneTest, TheMenusScoresButtonOpensIt) {
    OpenMenuAgain();
    FinishIntro();
    TapMenu("MainMenu/ScoresButton");
    driver.Step();
    EXPECT_EQ(ActiveScene(), ScoresScene::NAME);
}

TEST_F(ScoresSceneTest, TheTableShowsEachRowsNumbersAndProductsAtTheChosenDifficulty) {
    SaveGame* save = CurrentSaveGame();
    save->ResetSettings();
    (*save->normalLevelsValues)[1].IsUnlocked = true;
    for (int stage = 1; stage <= 3; ++stage) (*(*save->normalLevelsValues)[1].StageList)[stage - 1].IsUnlocked = true;
    (*(*save->normalLevelsValues)[1].StageList)[2] = Record(1234, 10, 5, 3, 2, 40, 1, 0, 0, 750);
    (*(*save->normalLevelsValues)[0].StageList)[0] = Record(1000, 0, 0, 0, 0, 0, 0, 100, 0, 250);
    (*(*save->hardLevelsValues)[0].StageList)[0] = Record(5000, 20, 4, 2, 0, 90, 0, 500, 1500, 200);

    Open(ScoresScene::NAME);
    EXPECT_EQ(TextAt("ScoresScene/CanvasScores/MainScore/Text"), "TOTAL SCORE: 7234") << "both difficulties";
    EXPECT_EQ(Selected("Levels"), "LevelBtn2") << "the last unlocked level";
    EXPECT_EQ(Selected("Stages"), "3") << "its last unlocked stage";

    struct Case {
        const char* difficulty;
        const char* level;
        const char* stage;
        const char* high, *perfect, *perfectSum, *brilliantSum, *goodSum, *miss, *missSum, *combo, *bonusName, *bonus,
            *levelBonus;
    };
    const Case cases[] = {
        // The combo row takes each miss combo three times: 40 + 1 x -25 x 3.
        {"Normal", "LevelBtn2", "3", "1234", "10", "\u00d7 3 = 30", "\u00d7 2 = 10", "\u00d7 1 = 3", "2", "\u00d7 -25 = -50", "-35",
         "no miss bonus", "0", "750"},
        {"Normal", "LevelBtn1", "1", "1000", "0", "\u00d7 3 = 0", "\u00d7 2 = 0", "\u00d7 1 = 0", "0", "\u00d7 -25 = 0", "0", "no miss bonus",
         "100", "250"},
        // HARD points, and the all-perfect bonus named in place of the no-miss one.
        {"Hard", "LevelBtn1", "1", "5000", "20", "\u00d7 15 = 300", "\u00d7 10 = 40", "\u00d7 5 = 10", "0", "\u00d7 -125 = 0", "90",
         "perfect bonus", "1500", "200"},
        {"Hard", "LevelBtn2", "3", "0", "0", "\u00d7 15 = 0", "\u00d7 10 = 0", "\u00d7 5 = 0", "0", "\u00d7 -125 = 0", "0", "no miss bonus", "0",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.difficulty) + " " + c.level + " stage " + c.stage);
        TapRow("Difficulty", c.difficulty);
        TapRow("Levels", c.level);
        TapRow("Stages", c.stage);
        EXPECT_EQ(Selected("Difficulty"), c.difficulty);
        EXPECT_EQ(Selected("Levels"), c.level);
        EXPECT_EQ(Selected("Stages"), c.stage);
        EXPECT_EQ(Table("HighScore/Number"), c.high);
        EXPECT_EQ(Table("Perfect/Number"), c.perfect);
        EXPECT_EQ(Table("Perfect/Sum"), c.perfectSum);
        EXPECT_EQ(Table("Brilliant/Sum"), c.brilliantSum);
        EXPECT_EQ(Table("Good/Sum"), c.goodSum);
        EXPECT_EQ(Table("Miss/Number"), c.miss);
        EXPECT_EQ(Table("Miss/Sum"), c.missSum);
        EXPECT_EQ(Table("ComboMistakes/Number"), c.combo);
        EXPECT_EQ(Table("Bonus"), c.bonusName);
        EXPECT_EQ(Table("Bonus/Number"), c.bonus);
        EXPECT_EQ(Table("LvlBonus/Number"), c.levelBonus);
    }
}

TEST_F(ScoresSceneTest, HardChosenHereIsWhatQuickPlayThenRuns) {
    Open(ScoresScene::NAME);
    TapRow("Difficulty", "Hard");
    EXPECT_EQ(controller()->LevelDifficulty(), LevelsDifficulty::HARD);
    Back();
    ASSERT_EQ(ActiveScene(), MainMenuScene::NAME);
    FinishIntro();
    Tap("MainMenu/Play");
    driver.RunSeconds(2.0);
    ASSERT_EQ(built, std::vector<std::string>{"Level1Garage"});
    EXPECT_EQ(controller()->LevelDifficulty(), LevelsDifficulty::HARD);
}

TEST_F(ScoresSceneTest, SignedOutTheServiceButtonsShowTheSignInHint) {
    Open(ScoresScene::NAME);
    auto* popup = engine::FindObjectOfType<InfoPopup>();
    ASSERT_NE(popup, nullptr);
    for (const char* button : {"UILeaderboardButton", "UIAchievementsButton"}) {
        SCOPED_TRACE(button);
        Tap(std::string("ScoresScene/") + button);
        driver.RunSeconds(0.3);
        EXPECT_TRUE(popup->IsActive());
        const std::string shows = std::string(button) == "UILeaderboardButton" ? "leaderboard" : "achievements";
        EXPECT_EQ(popup->infoText()->text, "to show " + shows + " log in");
        Tap("InfoPopup/FullScreenPopup/Back/Canvas/InfoPart/OkButton");
        driver.RunSeconds(0.3);
        EXPECT_FALSE(popup->IsActive());
    }
}

TEST_F(ScoresSceneTest, SignInAndSignOutFlipTheButtonsLabel) {
    Open(ScoresScene::NAME);
    const std::string label = "ScoresScene/UIGameServicesButton/Canvas/Text";
    Tap("ScoresScene/UIGameServicesButton");
    driver.RunSeconds(0.5);  // the service answers in a later frame
    EXPECT_TRUE(GamePlatform::IsLogged());
    EXPECT_EQ(TextAt(label), "Log Out");

    // Signed in, the leaderboard opens the service's own screen instead of the hint.
    Tap("ScoresScene/UILeaderboardButton");
    EXPECT_FALSE(engine::FindObjectOfType<InfoPopup>()->IsActive());

    engine::GameObject* button = engine::GameObject::FindInScenes("ScoresScene/UIGameServicesButton");
    button->GetComponent<UIButtonClick>()->ButtonClick();
    EXPECT_FALSE(GamePlatform::IsLogged());
    EXPECT_EQ(TextAt(label), "Log In") << "at once, without waiting for the service";
}

TEST_F(ScoresSceneTest, TheFocusReachesTheSelectorsAndEnterSelects) {
    Open(ScoresScene::NAME);
    driver.RunSeconds(0.5);
    auto press = [this](engine::Key key) {
        driver.KeyDown(key);
        driver.Step();
        driver.KeyUp(key);
        driver.Step();
    };
    auto control = [this](const std::string& path) -> engine::Focusable* {
        engine::GameObject* object = engine::GameObject::FindInScenes(Row(path));
        return object ? object->GetComponent<UIScoresSceneButton>() : nullptr;
    };
    FocusNavigator* navigator = FocusNavigator::Current();
    ASSERT_NE(navigator, nullptr);
    navigator->Focus(control("Stages/1"));
    press(engine::Key::Right);
    press(engine::Key::Right);
    EXPECT_EQ(Selected("Stages"), "1") << "moving the focus selects nothing";
    press(engine::Key::Return);
    EXPECT_EQ(Selected("Stages"), "3");
    EXPECT_EQ(scores()->stage, 3);

    navigator->Focus(control("Difficulty/Hard"));
    press(engine::Key::Space);
    EXPECT_EQ(Selected("Difficulty"), "Hard");
    EXPECT_EQ(controller()->LevelDifficulty(), LevelsDifficulty::HARD);
    EXPECT_EQ(Table("Perfect/Sum"), "\u00d7 15 = 0") << "the table follows";
}

TEST_F(ScoresSceneTest, TheBackKeyClosesTheSettingsPanelBeforeLeaving) {
    Open(ScoresScene::NAME);
    SettingsPanel* panel = scores()->settingsPanel.Get();
    ASSERT_NE(panel, nullptr);
    panel->Show();
    driver.RunSeconds(0.3);
    Back();
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(ActiveScene(), ScoresScene::NAME);
    Back();
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
}

TEST_F(ScoresSceneTest, AnotherLanguagesFileGivesThePageItsTexts) {
    const std::filesystem::path french = dataDir / "french";
    std::filesystem::create_directories(french / LocalizationManager::stringsPath);
    ResourcesCollection strings;
    for (const auto& [id, value] : std::vector<std::pair<std::string, std::string>>{
             {"scores.total", "SCORE TOTAL : "},
             {"level.name.2", "fête"},
             {"scores.info.to_show", "pour voir "},
             {"scores.info.leaderboard", "le classement"},
             {"scores.info.log_in", ", connectez-vous"}}) {
        strings.serializedResources.push_back({id, {}, value});
    }
    std::ofstream(french / LocalizationManager::stringsPath / "French.xml")
        << XmlRecordWriter::Document(strings, "utf-8");
    std::vector<std::filesystem::path> roots = engine::Resources::Roots();
    roots.insert(roots.begin(), french);
    engine::Resources::SetRoots(roots);
    ASSERT_TRUE(LocalizationManager::Instance().SetLanguage(SystemLanguage::French));

    Open(ScoresScene::NAME);
    EXPECT_EQ(TextAt("ScoresScene/CanvasScores/MainScore/Text"), "SCORE TOTAL : 0");
    EXPECT_EQ(TextAt(Row("Levels/LevelBtn2")), "2. fête");
    EXPECT_EQ(Table("HighScore/Caption"), "HIGH SCORE") << "no French for it: the scene's English stays";
    EXPECT_GE(engine::Log::Count(engine::LogLevel::Error, "String resource not found: \"scores.high_score\""), 1);
    Tap("ScoresScene/UILeaderboardButton");
    EXPECT_EQ(engine::FindObjectOfType<InfoPopup>()->infoText()->text, "pour voir le classement, connectez-vous");
}

TEST_F(ScoresSceneTest, TheBoardFillsMoreThanHalfTheViewAndStaysInsideItAtEveryWidth) {
    struct Case {
        int width, height;
    };
    // The last two come from resizing the window while the page is open.
    const Case cases[] = {{1280, 720}, {1024, 768}, {2560, 1080}, {1600, 1200}};
    engine::Screen::SetSize(cases[0].width, cases[0].height);
    Open(ScoresScene::NAME);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        driver.Step(2);
        engine::GameObject* board = engine::GameObject::FindInScenes("ScoresScene/CanvasScores/Panel");
        const engine::Bounds bounds = board->GetComponent<engine::SpriteRenderer>()->bounds();
        const engine::CameraView view = engine::Camera::MainView();
        const float halfWidth = view.orthographicSize * view.aspect();
        // 1.1 half-widths wide, unless that would make it taller than the view allows.
        const float viewHeight = 2.0f * view.orthographicSize;
        EXPECT_TRUE(std::abs(bounds.size.x - 1.1f * halfWidth) < 0.01f || std::abs(bounds.size.y - 0.94f * viewHeight) < 0.01f)
            << bounds.size.x << " x " << bounds.size.y;
        EXPECT_NEAR(bounds.max().x, halfWidth - 0.3f * board->transform.localScale.x, 0.01f) << "at the right edge";
        EXPECT_LE(bounds.max().y, view.orthographicSize);
        EXPECT_GE(bounds.min().y, -view.orthographicSize);
    }
    engine::Screen::Reset();
}

}  // namespace
