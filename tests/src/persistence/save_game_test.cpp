// SaveGame: fresh progress, unlocking, best results, stars, the stored document and what happens
// to a stored document that cannot be used.
#include <gtest/gtest.h>

#include <climits>

#include "src/persistence/save_game.h"
#include "src/persistence/serialization_extensions.h"
#include "tests/src/persistence/persistence_fixture.h"

using engine::Preferences;

namespace {

class SaveGameTest : public PersistenceTest {};

StageObject Result(int high, int perfect, int brilliant, int good, int misses, int combo) {
    StageObject s;
    s.HighScore = high;
    s.PerfectCount = perfect;
    s.BrilliantCount = brilliant;
    s.GoodCount = good;
    s.MissesCount = misses;
    s.Combo = combo;
    s.NoMissesBonus = 100;
    s.AllPerfectBonus = 300;
    s.LevelBonus = 250;
    s.ComboMisses = 2;
    return s;
}

TEST_F(SaveGameTest, AFreshSaveUnlocksLevelOneAndTheFirstStageOfEveryLevel) {
    for (LevelsDifficulty difficulty : {LevelsDifficulty::NORMAL, LevelsDifficulty::HARD}) {
        SaveGame save;  // lists null until the first read
        SetDifficulty(difficulty);
        EXPECT_EQ(save.GetLastUnlockedStage(1), 1) << "the first read answers after its reset";
        EXPECT_EQ(save.GetLastUnlockedLevel(), 1);
        EXPECT_EQ(save.GetMainScore(), 0);
        for (int lvl = 1; lvl <= 5; ++lvl) {
            EXPECT_EQ(save.GetLastUnlockedStage(lvl), 1);
            EXPECT_EQ(save.IsLelevUnlocked(lvl), lvl == 5);
            for (int stage = 1; stage <= 5; ++stage) {
                EXPECT_EQ(save.GetHighScore(lvl, stage), 0);
                EXPECT_EQ(save.GetStarsNumber(lvl, stage), 0);
            }
        }
    }
}

TEST_F(SaveGameTest, UnlockingWorksOnTheListOfTheDifficultyBeingPlayed) {
    SaveGame save;
    SetDifficulty(LevelsDifficulty::HARD);
    save.UnlockNextStage(2);
    save.UnlockNextStage(2);
    save.UnlockNextLevel(1);
    save.UnlockNextLevel(5);  // no level after 5: nothing
    EXPECT_EQ(save.GetLastUnlockedStage(2), 3);
    EXPECT_TRUE(save.IsLelevUnlocked(1));
    EXPECT_FALSE(save.IsLelevUnlocked(2));
    EXPECT_TRUE(save.IsLelevUnlocked(5));
    EXPECT_EQ(save.GetLastUnlockedLevel(), 2);

    SetDifficulty(LevelsDifficulty::NORMAL);
    EXPECT_EQ(save.GetLastUnlockedStage(2), 1);
    EXPECT_EQ(save.GetLastUnlockedLevel(), 1);
}

TEST_F(SaveGameTest, ANewBestOverwritesEveryCounterButNotTheUnlockFlag) {
    SaveGame save;
    save.SetHihgScore(3, 2, Result(900, 40, 10, 5, 0, 30));
    StageObject lower = Result(950, 30, 20, 9, 4, 12);  // a higher score with a lower combo
    lower.IsUnlocked = false;
    lower.AllPerfectBonus = 0;
    save.SetHihgScore(3, 2, lower);
    StageObject expected = lower;
    expected.IsUnlocked = false;  // stage 2 of level 3 is still locked
    EXPECT_EQ(save.GetStageObject(3, 2), expected);
    EXPECT_EQ(save.GetHighScore(3, 2), 950);

    save.SetHihgScore(1, 1, lower);
    EXPECT_TRUE(save.GetStageObject(1, 1).IsUnlocked);
    EXPECT_EQ(save.GetMainScore(), 1900);
    SetDifficulty(LevelsDifficulty::HARD);
    save.SetHihgScore(1, 1, Result(5, 0, 0, 0, 0, 0));
    EXPECT_EQ(save.GetMainScore(), 1905) << "the total adds both difficulties";
}

TEST_F(SaveGameTest, StarsCountMissesOfCompletedStagesOnly) {
    struct Case {
        int levelBonus, misses, stars;
    };
    const Case cases[] = {{250, 0, 3}, {1, 1, 2}, {250, 2, 2}, {250, 3, 1}, {250, 40, 1}, {0, 0, 0}, {0, 5, 0}};
    for (const Case& c : cases) {
        SaveGame save;
        StageObject s;
        s.LevelBonus = c.levelBonus;
        s.MissesCount = c.misses;
        save.SetHihgScore(2, 4, s);
        EXPECT_EQ(save.GetStarsNumber(2, 4), c.stars) << c.levelBonus << " " << c.misses;
    }
}

TEST_F(SaveGameTest, StageBonusesPreferTheAllPerfectOne) {
    StageObject s;
    EXPECT_EQ(s.GetBonuses(), (std::array<int, 2>{0, 1}));
    s.NoMissesBonus = 100;
    EXPECT_EQ(s.GetBonuses(), (std::array<int, 2>{100, 1}));
    s.AllPerfectBonus = 300;
    EXPECT_EQ(s.GetBonuses(), (std::array<int, 2>{300, 0}));
    s.IsUnlocked = true;
    s.Reset();
    EXPECT_EQ(s, StageObject(true));
}

TEST_F(SaveGameTest, NumbersOutsideTheLevelsAreRefusedWithoutTouchingTheRecord) {
    SaveGame save;
    save.GetMainScore();
    const SaveGame before = save;
    save.SetHihgScore(0, 1, Result(10, 0, 0, 0, 0, 0));
    save.SetHihgScore(1, 6, Result(10, 0, 0, 0, 0, 0));
    save.UnlockNextStage(9);
    save.UnlockNextLevel(-1);
    EXPECT_EQ(save.GetHighScore(6, 1), 0);
    EXPECT_EQ(save.GetStarsNumber(1, 0), 0);
    EXPECT_EQ(save.GetLastUnlockedStage(0), 0);
    EXPECT_TRUE(save.IsLelevUnlocked(0));
    save.GetStageObject(7, 7).HighScore = 99;  // a detached stage: not part of the record
    EXPECT_EQ(save, before);
    EXPECT_GE(engine::Log::Count(engine::LogLevel::Error, "SaveGame."), 8);
}

TEST_F(SaveGameTest, TheTotalStopsAtTheEndOfTheIntRange) {
    SaveGame save;
    save.SetHihgScore(1, 1, Result(INT_MAX, 0, 0, 0, 0, 0));
    save.SetHihgScore(1, 2, Result(INT_MAX, 0, 0, 0, 0, 0));
    EXPECT_EQ(save.GetScoreFromList(save.normalLevelsValues), INT_MAX);
    EXPECT_EQ(save.GetMainScore(), INT_MAX);
}

// ---- the stored document ------------------------------------------------------------------

std::string StageXml(bool unlocked, const char* counters = nullptr) {
    // The eleven fields in declaration order, four levels of indentation.
    std::string xml =
        "        <StageObject>\n          <IsUnlocked>" + std::string(unlocked ? "true" : "false") + "</IsUnlocked>\n";
    xml += counters ? counters
                    : "          <HighScore>0</HighScore>\n"
                      "          <BrilliantCount>0</BrilliantCount>\n"
                      "          <PerfectCount>0</PerfectCount>\n"
                      "          <GoodCount>0</GoodCount>\n"
                      "          <MissesCount>0</MissesCount>\n"
                      "          <NoMissesBonus>0</NoMissesBonus>\n"
                      "          <AllPerfectBonus>0</AllPerfectBonus>\n"
                      "          <Combo>0</Combo>\n"
                      "          <LevelBonus>0</LevelBonus>\n"
                      "          <ComboMisses>0</ComboMisses>\n";
    return xml + "        </StageObject>\n";
}

std::string LevelXml(bool unlocked, const std::string& firstStage) {
    std::string xml = "    <LevelObject>\n      <StageList>\n" + firstStage;
    for (int i = 0; i < 4; ++i) xml += StageXml(false);
    return xml + "      </StageList>\n      <IsUnlocked>" + (unlocked ? "true" : "false") +
           "</IsUnlocked>\n    </LevelObject>\n";
}

const char* BEST =
    "          <HighScore>1234</HighScore>\n"
    "          <BrilliantCount>10</BrilliantCount>\n"
    "          <PerfectCount>40</PerfectCount>\n"
    "          <GoodCount>5</GoodCount>\n"
    "          <MissesCount>1</MissesCount>\n"
    "          <NoMissesBonus>100</NoMissesBonus>\n"
    "          <AllPerfectBonus>300</AllPerfectBonus>\n"
    "          <Combo>30</Combo>\n"
    "          <LevelBonus>250</LevelBonus>\n"
    "          <ComboMisses>2</ComboMisses>\n";

std::string GoldenSaveGame() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
        "<SaveGame xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <normalLevelsValues>\n";
    xml += LevelXml(true, StageXml(true, BEST));
    for (int i = 0; i < 4; ++i) xml += LevelXml(false, StageXml(true));
    xml += "  </normalLevelsValues>\n  <hardLevelsValues>\n";
    xml += LevelXml(true, StageXml(true));
    xml += LevelXml(true, StageXml(true));
    for (int i = 0; i < 3; ++i) xml += LevelXml(false, StageXml(true));
    return xml + "  </hardLevelsValues>\n</SaveGame>";
}

TEST_F(SaveGameTest, TheDocumentIsTheSerializersAndReadsBackEqual) {
    SaveGame save;
    save.SetHihgScore(1, 1, Result(1234, 40, 10, 5, 1, 30));
    SetDifficulty(LevelsDifficulty::HARD);
    save.UnlockNextLevel(1);
    const std::string text = SerializationExtensions::XmlSerializeToString(save);
    EXPECT_EQ(text, GoldenSaveGame());

    const std::optional<SaveGame> read = SerializationExtensions::XmlDeserializeFromString<SaveGame>(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, save);
    std::string why;
    EXPECT_TRUE(read->IsUsable(why));
}

TEST_F(SaveGameTest, SavingFlushesAndLoadingGivesTheSameRecord) {
    SaveGame save;
    save.SetHihgScore(4, 1, Result(77, 1, 2, 3, 4, 5));
    ASSERT_TRUE(SerializationExtensions::SaveToPreferences(save, SaveGame::KEY));
    Preferences::DeleteAll();
    Preferences::Load(dataDir);
    EXPECT_EQ(SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY), save);
}

// A first start has no record yet: that is quiet. A key that holds nothing was written by
// something and lost its record: that is worth a warning.
TEST_F(SaveGameTest, AMissingRecordStartsFreshQuietlyAndAnEmptyOneWithAWarning) {
    EXPECT_FALSE(SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "'SaveGame'"), 0) << "never written";
    Preferences::SetString(SaveGame::KEY, "");
    EXPECT_FALSE(SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "'SaveGame'"), 1) << "written empty";
    EXPECT_FALSE(Preferences::HasKey("SaveGame.broken"));
}

TEST_F(SaveGameTest, ADocumentThatCannotBeUsedIsKeptAsideBeforeStartingFresh) {
    SaveGame full;
    full.GetMainScore();
    std::string good = SerializationExtensions::XmlSerializeToString(full);
    auto without = [&](const std::string& part) {
        std::string text = good;
        text.erase(text.find(part), part.size());
        return text;
    };
    const std::string oneStage = StageXml(false);
    std::string fourLevels = good;
    const size_t level = fourLevels.find("    <LevelObject>");
    fourLevels.erase(level, fourLevels.find("    <LevelObject>", level + 1) - level);

    const std::string cases[] = {
        "not xml",
        "<SaveGame><normalLevelsValues>",                                                 // cut short
        "<PlayerGameState><hoursCompleteCount>1</hoursCompleteCount></PlayerGameState>",  // another root
        "<SaveGame />",                                                                   // no lists
        fourLevels,                                                                       // four levels
        without(oneStage),                                                                // a level of four stages
        without(good.substr(good.find("  <hardLevelsValues>"),
                            good.find("</SaveGame>") - good.find("  <hardLevelsValues>"))),  // hard list missing
        [&] {
            std::string t = good;
            t.replace(t.find("<IsUnlocked>true"), 16, "<IsUnlocked>True");
            return t;
        }(),
    };
    for (const std::string& text : cases) {
        Preferences::Load(dataDir);
        Preferences::DeleteAll();
        Preferences::SetString(SaveGame::KEY, text);
        engine::Log::Clear();
        EXPECT_FALSE(SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY)) << text.substr(0, 80);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "Cannot load 'SaveGame'"), 1) << text.substr(0, 80);
        // Kept and flushed: a restart still finds the old text.
        Preferences::DeleteAll();
        Preferences::Load(dataDir);
        EXPECT_EQ(Preferences::GetString("SaveGame.broken"), text);
        EXPECT_EQ(Preferences::GetString(SaveGame::KEY), text) << "the key itself waits for the next save";
    }
}

TEST_F(SaveGameTest, AnotherBrokenTextIsKeptBesideTheFirstAndTheSameOneOnlyOnce) {
    Preferences::SetString(SaveGame::KEY, "first");
    SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY);
    SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY);
    Preferences::SetString(SaveGame::KEY, "second");
    SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY);
    EXPECT_EQ(Preferences::GetString("SaveGame.broken"), "first");
    EXPECT_EQ(Preferences::GetString("SaveGame.broken2"), "second");
    EXPECT_FALSE(Preferences::HasKey("SaveGame.broken3"));
}

TEST_F(SaveGameTest, AnyLayoutAndUnknownElementsRead) {
    SaveGame save;
    save.GetMainScore();
    std::string text = SerializationExtensions::XmlSerializeToString(save);
    // One line, no indentation, an unknown element at every depth.
    std::string compact;
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') inTag = true;
        if (text[i] == '>') inTag = false;
        if (!inTag && (text[i] == '\n' || text[i] == ' ')) continue;
        compact += text[i];
    }
    size_t at = 0;
    while ((at = compact.find("<StageObject>", at)) != std::string::npos) {
        compact.insert(at + 13, "<Stars>3</Stars>");
        at += 13;
    }
    compact.insert(compact.find("<normalLevelsValues>"), "<version>2</version>");
    const auto read = SerializationExtensions::XmlDeserializeFromString<SaveGame>(compact);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, save);
}

}  // namespace
