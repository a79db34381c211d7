#include <gtest/gtest.h>

#include <fstream>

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
    const std::string doc = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveGame>\n  <x>1 &amp; 2</x>\n</SaveGame>";
    Preferences::SetString("SaveGame", doc);
    Preferences::SetString("Blank", "   ");
    ASSERT_TRUE(Preferences::Save());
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
    WriteRaw(Preferences::FilePath(), whole.substr(0, whole.size() / 2));

    EXPECT_TRUE(Preferences::Load(dataDir));
    EXPECT_EQ(Preferences::GetString("Settings"), "first");
    EXPECT_GE(Log::Count(LogLevel::Warning, "preferences"), 1);
    EXPECT_TRUE(fs::exists(dataDir / "preferences.xml.broken"));
}

TEST_F(PreferencesTest, AnUnreadableFileWithoutBackupIsKeptAsideNotOverwritten) {
    WriteRaw(dataDir / "preferences.xml", "not xml at all");
    EXPECT_FALSE(Preferences::Load(dataDir));
    EXPECT_FALSE(Preferences::HasKey("Settings"));
    EXPECT_GE(Log::Count(LogLevel::Warning, "empty store"), 1);
    Preferences::SetString("Settings", "fresh");
    Preferences::Save();
    EXPECT_EQ(ReadRaw(dataDir / "preferences.xml.broken"), "not xml at all");
}

}  // namespace
