// The data folder as a hostile world has it: a second copy of the game on the same folder, a folder
// that cannot be written, a disk that is full. Whole runs of the program, checked on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/resources/preferences.h"
#include "src/persistence/save_game.h"
#include "src/persistence/serialization_extensions.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ProgramRun::ProgramBuilt()) GTEST_SKIP() << "needs the drumfall program";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("drumfall-folder-test-" + std::string(test->name()) + "-" +
                                            std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        Preferences::Load(root / "released");  // lets go of the lock on the folder the test used
        fs::remove_all(root);
    }

    static int StoredHighScore(int level, int stage) {
        auto save = SerializationExtensions::XmlDeserializeFromString<SaveGame>(Preferences::GetString(SaveGame::KEY));
        if (!save || !save->normalLevelsValues) return -1;
        return (*(*save->normalLevelsValues)[level - 1].StageList)[stage - 1].HighScore;
    }

    static bool CanMountInOwnNamespace() { return ProgramRun::Shell("unshare -rm true").exitCode == 0; }

    fs::path root;
};

TEST_F(DataFolderTest, ASecondCopyRefusesToSaveAndTheWinsOfBothAreKept) {
    // This test process is the first copy: it holds the folder and has won stage 3 of level 1.
    const fs::path folder = root / "drumfall";
    Preferences::Load(folder);
    SaveGame save;
    save.ResetSettings();
    (*(*save.normalLevelsValues)[0].StageList)[2].HighScore = 777;
    ASSERT_TRUE(SerializationExtensions::SaveToPreferences(save, SaveGame::KEY));
    const std::string stage1 = "--headless --seed 1 --level 1 --stage 1 --autoplay perfect";

    // A script that names the folder is told at once.
    ProgramRun run = ProgramRun::Game(stage1 + " --data-dir " + folder.string());
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("another copy of the game is using"), std::string::npos) << run.output;

    // A player's copy says so in one line and plays without saving.
    const std::string asPlayer = "XDG_DATA_HOME=" + root.string() + " " + ProgramRun::Program().string() + " ";
    run = ProgramRun::Shell(asPlayer + stage1);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ended finish"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("this run plays without saving"), std::string::npos) << run.output;
    Preferences::Load(folder);
    EXPECT_EQ(StoredHighScore(1, 3), 777);
    EXPECT_EQ(StoredHighScore(1, 1), 0) << "the second copy wrote nothing";

    // Once the first copy has gone, the next run saves its win next to the first one's.
    Preferences::Load(root / "elsewhere");
    run = ProgramRun::Shell(asPlayer + stage1);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    Preferences::Load(folder);
    EXPECT_EQ(StoredHighScore(1, 3), 777);
    EXPECT_GT(StoredHighScore(1, 1), 0);
}

TEST_F(DataFolderTest, AFolderThatCannotTakeTheStoreGivesTheNoticeAndNoStrayFile) {
    struct Case {
        const char* name;
        bool needsMount;
        std::string prepare;  // shell commands run before the game, `$D` being the data folder
    };
    const std::vector<Case> cases = {
        {"a file where the folder should be", false, "rm -rf \"$D\"; echo x > \"$D\""},
        {"a read-only file system", true, "mount -t tmpfs -o ro tmpfs \"$D\""},
        {"a full disk", true, "mount -t tmpfs -o size=8k tmpfs \"$D\" && head -c 16384 /dev/zero > \"$D/filler\" 2>/dev/null; true"},
    };
    const bool canMount = CanMountInOwnNamespace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsMount && !canMount) continue;  // this machine allows no mount namespace
        const fs::path folder = root / "data";
        fs::create_directories(folder);
        // The folder is listed from inside the namespace too, while the mount still exists.
        const std::string script = "D=" + folder.string() + "; " + c.prepare + " && " + ProgramRun::Program().string() +
                                   " --headless --seconds 2 --data-dir \"$D\"; echo exit=$?; echo left:; ls -A \"$D\" 2>/dev/null";
        const ProgramRun run =
            ProgramRun::Shell(c.needsMount ? "unshare -rm sh -c '" + script + "'" : "sh -c '" + script + "'");
        EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("notice shown: Progress cannot be saved"), std::string::npos) << run.output;
        const std::string left = run.output.substr(std::min(run.output.size(), run.output.find("left:")));
        EXPECT_EQ(left.find(".tmp"), std::string::npos) << "a temporary file was left: " << left;
        fs::remove_all(folder);
    }
}

}  // namespace
