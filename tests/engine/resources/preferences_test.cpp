/*
 * Exercises the process-wide preferences store against real files: saving, reloading, recovery
 * from a backup, folder locking and failed writes. Load picks the folder, SetString changes values
 * in memory, and Save writes them out while the previous file becomes the backup. Files that
 * cannot be parsed are kept under a .broken name instead of being lost. Most tests plant or damage
 * a file first, then check the return values, the log and what is left on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "engine/resources/preferences.h"
#include "tests/support/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public EngineTest {
protected:
    void WriteRaw(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string ReadRaw(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PreferencesTest, SavedValuesSurviveARestart) {
    Preferences::Load(dataDir);
    // The value is itself an XML document with its own declaration and an escaped ampersand. It
    // must come back as the same text, neither parsed as part of the store nor unescaped once too
    // often.
    const std::string doc = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveGame>\n  <x>1 &amp; 2</x>\n</SaveGame>";
    Preferences::SetString("SaveGame", doc);
    // A value of spaces alone is easily dropped by an XML reader that skips blank text.
    Preferences::SetString("Blank", "   ");
    ASSERT_TRUE(Preferences::Save());
    // This empties the store in memory but leaves the saved file alone, so the values checked
    // below can only come from disk.
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Load(dataDir));
    EXPECT_EQ(Preferences::GetString("SaveGame"), doc);
    EXPECT_EQ(Preferences::GetString("Blank"), "   ");
    EXPECT_FALSE(Preferences::HasKey("Missing"));
}

TEST_F(PreferencesTest, ATruncatedFileRecoversFromTheBackup) {
    Preferences::Load(dataDir);
    Preferences::SetString("Settings", "first");
    Preferences::Save();
    Preferences::SetString("Settings", "second");
    Preferences::Save();  // "first" is now the backup
    const std::string whole = ReadRaw(Preferences::FilePath());
    // Half a file imitates a write that was cut off. Only the last save is lost, because the
    // backup still holds the one before it.
    WriteRaw(Preferences::FilePath(), whole.substr(0, whole.size() / 2));

    EXPECT_TRUE(Preferences::Load(dataDir));
    EXPECT_EQ(Preferences::GetString("Settings"), "first");
    EXPECT_GE(Log::Count(LogLevel::Warning, "preferences"), 1);
    EXPECT_TRUE(fs::exists(dataDir / "preferences.xml.broken"));
}

TEST_F(PreferencesTest, AnUnreadableFileWithoutBackupIsKeptAsideNotOverwritten) {
    WriteRaw(dataDir / "preferences.xml", "not xml at all");
    // False means nothing could be recovered, yet the store stays usable, and the save further
    // down must succeed without destroying the bad file.
    EXPECT_FALSE(Preferences::Load(dataDir));
    EXPECT_FALSE(Preferences::HasKey("Settings"));
    EXPECT_GE(Log::Count(LogLevel::Warning, "empty store"), 1);
    Preferences::SetString("Settings", "fresh");
    Preferences::Save();
    EXPECT_EQ(ReadRaw(dataDir / "preferences.xml.broken"), "not xml at all");
}

TEST_F(PreferencesTest, WhileAnotherCopyHoldsTheFolderNothingIsWritten) {
    const fs::path shared = dataDir / "shared";
    fs::create_directories(shared);
    WriteRaw(shared / "preferences.xml", "<preferences><entry key=\"SaveGame\">theirs</entry></preferences>");
    FolderLock other;  // a lock taken through another descriptor keeps this one out as another process would
    // The lock has to be held before Load runs, since Load is where the store tries to take the
    // folder.
    ASSERT_EQ(other.Acquire(shared), FolderLock::State::Held);

    Preferences::Load(shared);
    EXPECT_TRUE(Preferences::FolderBusy());
    EXPECT_EQ(Preferences::GetString("SaveGame"), "theirs") << "the other copy's progress is still read";
    Preferences::SetString("SaveGame", "mine");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_NE(ReadRaw(shared / "preferences.xml").find("theirs"), std::string::npos);
    EXPECT_NE(Preferences::TakeNotice().find("Another copy"), std::string::npos);
    EXPECT_EQ(Preferences::TakeNotice(), "") << "shown once";

    other.Release();
    // Releasing the other lock is not enough by itself; the folder is loaded again so that the
    // store can take it and save.
    Preferences::Load(shared);
    EXPECT_FALSE(Preferences::FolderBusy());
    Preferences::SetString("SaveGame", "mine");
    EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, AStoreChangedUnderTheRunningGameIsKeptAsANumberedBrokenCopy) {
    // No Load is needed here because the store already points at dataDir.
    Preferences::SetString("SaveGame", "ours");
    ASSERT_TRUE(Preferences::Save());
    // Each round swaps the file behind the store's back. Save must notice that it is not what this
    // process last wrote, move it aside and then write its own. The second copy gets a number so
    // that it does not replace the first.
    for (const char* replacement : {"garbage one", "garbage two"}) {
        WriteRaw(Preferences::FilePath(), replacement);
        Preferences::SetString("SaveGame", "ours again");
        ASSERT_TRUE(Preferences::Save());
    }
    EXPECT_EQ(ReadRaw(dataDir / "preferences.xml.broken"), "garbage one");
    EXPECT_EQ(ReadRaw(dataDir / "preferences.xml.broken1"), "garbage two");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "changed by someone else"), 2);
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Load(dataDir));
    EXPECT_EQ(Preferences::GetString("SaveGame"), "ours again");

    Log::Clear();
    Preferences::Save();  // unchanged since this process wrote it: no copy
    EXPECT_EQ(Log::Count("changed by someone else"), 0);
    EXPECT_FALSE(fs::exists(dataDir / "preferences.xml.broken2"));
}

TEST_F(PreferencesTest, AReadOnlyLookMovesNothingAndWritesNothing) {
    WriteRaw(dataDir / "preferences.xml", "not xml at all");
    EXPECT_FALSE(Preferences::Load(dataDir, Preferences::Access::ReadOnly));
    // Values can still be changed in memory after a read-only load; it is Save that refuses.
    Preferences::SetString("Settings", "x");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(ReadRaw(dataDir / "preferences.xml"), "not xml at all");
    EXPECT_FALSE(fs::exists(dataDir / "preferences.xml.broken"));
}

TEST_F(PreferencesTest, AFolderThatCannotBeWrittenGivesOneNoticeAndLeavesNoTemporaryFile) {
    // A file where the folder should be: no write can succeed, whoever runs the test.
    const fs::path blocked = dataDir / "blocked";
    WriteRaw(blocked, "a file, not a folder");
    Preferences::Load(blocked);
    Preferences::SetString("SaveGame", "progress");
    // Both saves fail and both are counted, but the log message and the notice appear once, so
    // repeated saving does not flood the player.
    EXPECT_FALSE(Preferences::Save());
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Log::Count(LogLevel::Error, "preferences: could not write"), 1) << "logged once";
    EXPECT_EQ(Preferences::failedSaves(), 2);
    EXPECT_NE(Preferences::TakeNotice().find("cannot be saved"), std::string::npos);
    EXPECT_EQ(Preferences::TakeNotice(), "");
    EXPECT_EQ(Preferences::GetString("SaveGame"), "progress") << "kept in memory for the rest of the run";
    for (const auto& entry : fs::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PreferencesTest, TemporaryFilesOfAnInterruptedSaveAreRemovedByTheNextWriter) {
    // The two .tmp files are leftovers that nobody will finish. The .broken file is planted beside
    // them to show that the clean-up does not touch it.
    WriteRaw(dataDir / "preferences.xml.tmp.99999", "half a store");
    WriteRaw(dataDir / "preferences.xml.bak.tmp.99999", "half a backup");
    WriteRaw(dataDir / "preferences.xml.broken", "kept for the player");
    Preferences::Load(dataDir / "elsewhere");  // lets go of the folder, as a quit would
    Preferences::Load(dataDir);
    EXPECT_FALSE(fs::exists(dataDir / "preferences.xml.tmp.99999"));
    EXPECT_FALSE(fs::exists(dataDir / "preferences.xml.bak.tmp.99999"));
    EXPECT_TRUE(fs::exists(dataDir / "preferences.xml.broken"));
}

TEST_F(PreferencesTest, SavesInsideABatchReachTheDiskOnceAtItsEnd) {
    {
        // Batches nest: each inner one ends within its loop pass, but only the end of the outer
        // one writes. The file therefore holds the last value, 4.
        Preferences::SaveBatch outer;
        for (int i = 0; i < 5; ++i) {
            Preferences::SaveBatch inner;
            Preferences::SetString("Step", std::to_string(i));
            Preferences::Save();
        }
        EXPECT_FALSE(fs::exists(Preferences::FilePath())) << "nothing written before the batch ends";
    }
    EXPECT_NE(ReadRaw(Preferences::FilePath()).find(">4<"), std::string::npos);
    EXPECT_FALSE(fs::exists(Preferences::BackupPath())) << "one write: no previous file became a backup";
}

}  // namespace
