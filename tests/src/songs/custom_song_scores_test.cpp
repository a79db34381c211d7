#include "src/songs/custom_song_scores.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/resources/preferences.h"
#include "src/persistence/stage_object.h"

namespace fs = std::filesystem;

namespace {

class CustomSongScoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("drumfall-custom-scores-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine::Preferences::Load(dir);
        engine::Preferences::DeleteAll();
    }
    void TearDown() override {
        engine::Preferences::DeleteAll();
        fs::remove_all(dir);
    }
    static StageObject Won(int score, int misses) {
        StageObject record;
        record.HighScore = score;
        record.MissesCount = misses;
        return record;
    }
    fs::path dir;
};

}  // namespace

TEST_F(CustomSongScoresTest, ABestIsKeptPerSongAndStageAndOnlyABetterScoreReplacesIt) {
    CustomSongScores song("Backyard_Beat");
    song.StageWon(2, Won(900, 1));
    song.StageWon(2, Won(700, 0));  // lower: the 900 stays
    CustomSongScores("Other_Song").StageWon(2, Won(50, 9));

    CustomSongScores reread("Backyard_Beat");
    EXPECT_EQ(reread.HighScore(2), 900);
    EXPECT_EQ(reread.Stars(2), 2);
    EXPECT_EQ(reread.HighScore(1), 0);
    EXPECT_EQ(reread.Stars(1), 0);
    EXPECT_EQ(CustomSongScores("Other_Song").Stars(2), 1);
    reread.StageWon(2, Won(1200, 0));
    EXPECT_EQ(CustomSongScores("Backyard_Beat").HighScore(2), 1200);
    EXPECT_EQ(CustomSongScores("Backyard_Beat").Stars(2), 3);
    EXPECT_EQ(CustomSongScores::Load().size(), 2u);
    EXPECT_FALSE(engine::Preferences::HasKey("SaveGame"));
}

TEST_F(CustomSongScoresTest, ADamagedDocumentOrNonsenseEntriesAreDroppedAndTheRestKept) {
    struct Case {
        const char* stored;
        size_t kept;
    };
    const Case cases[] = {
        {"<CustomSongScores><Stage song=\"A\" difficulty=\"NORMAL\" stage=\"1\" score=\"10\" misses=\"0\"/>", 0},
        {"not xml at all", 0},
        {"<CustomSongScores><Stage song=\"A\" stage=\"9\" score=\"10\"/><Stage song=\"\" stage=\"1\"/>"
         "<Stage song=\"A\" stage=\"1\" score=\"-5\"/><Stage song=\"A\" stage=\"2\" score=\"40\"/></CustomSongScores>",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Preferences::SetString(CustomSongScores::KEY, c.stored);
        EXPECT_EQ(CustomSongScores::Load().size(), c.kept);
    }
    EXPECT_EQ(CustomSongScores("A").HighScore(2), 40);
}
