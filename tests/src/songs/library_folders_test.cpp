// The remembered song folders (what is refused, and the stored text read back with its bad lines
// left out) and the folder box's editing keys.
#include "src/songs/library_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "src/songs/folder_picker.h"
#include "tests/support/engine_test.h"

namespace fs = std::filesystem;

namespace {

class LibraryFoldersTest : public EngineTest {};

}  // namespace

TEST_F(LibraryFoldersTest, AddTakesAReadableFolderOnceAndSaysWhyNot) {
    const fs::path songs = dataDir / "songs";
    fs::create_directories(songs / "Pack");
    fs::create_directories(dataDir / "usb" / "Pack");
    std::ofstream(dataDir / "a file") << "x";
    std::string error;
    ASSERT_TRUE(LibraryFolders::Add(dataDir / "usb/", {songs}, error)) << error;
    struct Case {
        fs::path folder;
        const char* why;
    } refused[] = {
        {dataDir / "nowhere", "not there"},
        {dataDir / "a file", "not a folder"},
        {songs, "listed already"},
        {songs / "Pack", "as part of"},
        {dataDir / "usb" / "." / "", "listed already"},  // another spelling of one added already
        {"relative/path", "not a folder path"},
        {dataDir / "line\nbreak", "not a folder path"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.folder.string());
        error.clear();
        EXPECT_FALSE(LibraryFolders::Add(c.folder, {songs}, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // A folder inside one the player added is refused too; one holding it is another folder.
    EXPECT_FALSE(LibraryFolders::Add(dataDir / "usb" / "Pack", {songs, dataDir / "usb"}, error));
    EXPECT_EQ(LibraryFolders::Remembered(), (std::vector<fs::path>{dataDir / "usb"}));
    EXPECT_EQ(LibraryFolders::RememberedIn(dataDir), LibraryFolders::Remembered()) << "saved at once";
    EXPECT_TRUE(LibraryFolders::Remove(dataDir / "usb"));
    EXPECT_FALSE(LibraryFolders::Remove(dataDir / "usb"));
    EXPECT_TRUE(LibraryFolders::RememberedIn(dataDir).empty());
}

TEST(LibraryFoldersParseTest, StoredTextKeepsAbsolutePathsOnceInNormalForm) {
    EXPECT_EQ(LibraryFolders::Parse("/a/b/\r\nrelative\n\n/a/./b\n/c\n/" + std::string(5000, 'x')),
              (std::vector<fs::path>{"/a/b", "/c"}));
    EXPECT_EQ(LibraryFolders::Parse(LibraryFolders::Format({"/a", "/b c"})), (std::vector<fs::path>{"/a", "/b c"}));
    EXPECT_EQ(LibraryFolders::Resolve("~/Music/", "/base").string(), std::string(std::getenv("HOME")) + "/Music");
    EXPECT_EQ(LibraryFolders::Resolve("x/../y", "/base"), fs::path("/base/y"));
}

TEST(FolderPickerTest, ThePathFieldEditsAtTheCursorByWholeCharacters) {
    FolderPicker picker;
    picker.text = "/a/";
    picker.cursor = picker.text.size();
    struct Step {
        const char* what;
        void (*act)(FolderPicker&);
        const char* text;
        size_t cursor;
    } steps[] = {
        {"type", [](FolderPicker& p) { p.Type("Mü\x01sik"); }, "/a/Müsik", 9},  // no control characters
        {"left", [](FolderPicker& p) { p.Left(); }, "/a/Müsik", 8},
        {"backspace", [](FolderPicker& p) { p.Backspace(); }, "/a/Müsk", 7},
        {"left over ü", [](FolderPicker& p) { p.Left(), p.Left(); }, "/a/Müsk", 4},
        {"delete ü", [](FolderPicker& p) { p.Delete(); }, "/a/Msk", 4},
        {"home", [](FolderPicker& p) { p.Home(); }, "/a/Msk", 0},
        {"backspace at the start", [](FolderPicker& p) { p.Backspace(); }, "/a/Msk", 0},
        {"type at the start", [](FolderPicker& p) { p.Type("/x"); }, "/x/a/Msk", 2},
        {"end", [](FolderPicker& p) { p.End(); }, "/x/a/Msk", 8},
        {"delete at the end", [](FolderPicker& p) { p.Delete(); }, "/x/a/Msk", 8},
    };
    for (const Step& step : steps) {
        step.act(picker);
        EXPECT_EQ(picker.text, step.text) << step.what;
        EXPECT_EQ(picker.cursor, step.cursor) << step.what;
    }
}
