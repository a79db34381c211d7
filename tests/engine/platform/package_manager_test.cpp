// PackageManager on the desktop: an app counts as installed when its desktop entry is in one of
// the applications folders; identifiers that are not plain names are never looked up.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/package_manager.h"
#include "tests/support/engine_test.h"

namespace {

using engine::platform::PackageManager;

class PackageManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(dataDir / "home/applications");
        std::filesystem::create_directories(dataDir / "system/applications");
        PackageManager::SetApplicationFolders(
            std::vector<std::filesystem::path>{dataDir / "home/applications", dataDir / "system/applications"});
        std::ofstream(dataDir / "home/applications/com.drumfall.pianofall.desktop") << "[Desktop Entry]\n";
        std::ofstream(dataDir / "system/applications/org.example.Synth.desktop") << "[Desktop Entry]\n";
        std::ofstream(dataDir / "secret.desktop") << "[Desktop Entry]\n";
        std::filesystem::create_directories(dataDir / "home/applications/folder.desktop");
    }
    void TearDown() override {
        PackageManager::SetApplicationFolders(std::nullopt);
        EngineTest::TearDown();
    }
};

TEST_F(PackageManagerTest, AnAppIsInstalledWhenItsDesktopEntryIsInAnApplicationsFolder) {
    EXPECT_TRUE(PackageManager::IsLaunchable("com.drumfall.pianofall"));
    EXPECT_TRUE(PackageManager::IsLaunchable("org.example.Synth"));
    EXPECT_FALSE(PackageManager::IsLaunchable("com.drumfall.stringfall"));
    EXPECT_FALSE(PackageManager::IsLaunchable("folder"));  // a folder is no entry
}

TEST_F(PackageManagerTest, IdentifiersThatCouldLeaveTheFoldersAreNotLookedUp) {
    for (const char* id : {"../secret", "../../secret", "/etc/passwd", "a/b", "", ".hidden", "sp ace", "x\n"})
        EXPECT_FALSE(PackageManager::IsLaunchable(id)) << id;
}

TEST(PackageManagerFolders, TheXdgFoldersComeFromTheEnvironment) {
    setenv("XDG_DATA_HOME", "/tmp/dh", 1);
    setenv("XDG_DATA_DIRS", "/a:/b/c:", 1);
    const auto folders = PackageManager::ApplicationFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/tmp/dh/applications");
    EXPECT_EQ(folders[1], "/a/applications");
    EXPECT_EQ(folders[2], "/b/c/applications");
    unsetenv("XDG_DATA_DIRS");
    unsetenv("XDG_DATA_HOME");
    const auto defaults = PackageManager::ApplicationFolders();
    ASSERT_GE(defaults.size(), 2u);
    EXPECT_EQ(defaults[defaults.size() - 2], "/usr/local/share/applications");
    EXPECT_EQ(defaults.back(), "/usr/share/applications");
}

}  // namespace
