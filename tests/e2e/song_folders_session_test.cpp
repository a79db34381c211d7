// Song folders chosen on the library screen, keyboard only: F2 lists the folders, ADD A FOLDER
// opens the folder box, a path is half typed and walked into, Enter adds it; its songs are read
// and the folder is in the stored file the next run reads (the program's own --list-songs run
// after it lists them). A remembered folder that is gone stays on the list, in grey with why,
// until Delete takes it off.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/library_folders.h"
#include "src/songs/library_scan.h"
#include "src/songs/song_folders_panel.h"
#include "src/songs/songs_page.h"
#include "src/songs/songs_scene.h"
#include "tests/src/stages/garage_fixture.h"
#include "tests/support/community_song.h"
#include "tests/support/jpeg_file.h"
#include "tests/support/ogg_file.h"
#include "tests/support/program_run.h"
#include "tests/support/session_screenshots.h"

namespace fs = std::filesystem;
using engine::Key;

namespace {

class SongFoldersSessionTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
        // The folder box starts at the home folder: here, the test's own folder.
        if (const char* home = std::getenv("HOME")) savedHome = home;
        ::setenv("HOME", dataDir.c_str(), 1);
        AddSong(dataDir / "songs" / "Home Song");
        const std::vector<std::uint8_t> art = JpegBytes(300, 300, 230, 60, 160);
        std::ofstream(dataDir / "songs" / "Home Song" / "album.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(art.data()), static_cast<std::streamsize>(art.size()));
        AddSong(dataDir / "usb" / "Pack" / "Far Song");
        CustomSongPlayer::SetSongsFolder(dataDir / "songs");
        CustomSongPlayer::SetDataFolder(dataDir / "data");
        SongsScene::Register();
        screenshots.StartIfAsked();
    }
    void TearDown() override {
        screenshots.Remove();
        LibraryScan::Stop();
        CustomSongPlayer::SetDataFolder({});
        if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
        GarageTest::TearDown();
    }
    static void AddSong(const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "notes.chart") << community_song::ChartText();
        std::ofstream(folder / "song.ini") << "[song]\nname = " << folder.filename().string() << "\n";
        WriteOgg(folder / "song.ogg", 2);
    }
    SongsPage* OpenLibrary() {
        engine::SceneManager::LoadScene(SongsScene::NAME);
        driver.Step(2);
        WaitForScan();
        return Find<SongsPage>();
    }
    // The scan runs on its own thread, in real time.
    void WaitForScan() {
        ASSERT_TRUE(driver.RunUntil(
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return !LibraryScan::Scanning();
            },
            60 * 20));
        driver.Step();
    }
    void Press(Key key) {
        driver.KeyDown(key);
        driver.Step();
        driver.KeyUp(key);
        driver.Step();
    }
    void Type(const std::string& text) {
        driver.Type(text);
        driver.Step();
    }
    static std::string Row(int row, const char* line) {
        return At("SongsPage/Folders/Content/Row" + std::to_string(row) + "/" + line)->GetComponent<engine::Text>()->text;
    }
    static std::vector<std::string> Titles(const SongLibrary& library) {
        std::vector<std::string> titles;
        for (const CustomSong& song : library.songs) titles.push_back(song.info.title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    SessionScreenshots screenshots;
    std::string savedHome;
};

}  // namespace

TEST_F(SongFoldersSessionTest, AFolderWalkedToAndAddedIsReadAndTheNextRunStillHasIt) {
    SongsPage* page = OpenLibrary();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Titles(page->library), (std::vector<std::string>{"Home Song"}));

    Press(Key::F2);
    SongFoldersPanel* panel = page->Folders();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_FALSE(At("SongsPage/List")->activeSelf()) << "the panel covers the song list";
    EXPECT_EQ(Row(1, "Title"), "  ~/songs") << "the home folder as ~";
    EXPECT_NE(Row(1, "Line").find("1 song"), std::string::npos);
    screenshots.Take(driver, "song_folders");

    Press(Key::Return);  // on ADD A FOLDER
    ASSERT_EQ(panel->mode, SongFoldersPanel::Mode::Picker);
    EXPECT_EQ(panel->picker.text, dataDir.string() + "/");
    Type("us");
    EXPECT_EQ(panel->picker.subfolders, (std::vector<std::string>{"usb"})) << "the half-typed name picks its folders";
    Press(Key::Down);
    Press(Key::Return);  // into usb/
    EXPECT_EQ(panel->picker.text, (dataDir / "usb").string() + "/");
    Press(Key::Return);  // into usb/Pack/
    EXPECT_EQ(panel->picker.subfolders, (std::vector<std::string>{"Far Song"}));
    screenshots.Take(driver, "song_folders_picker");
    Press(Key::Backspace);  // back up to usb/, Pack chosen
    EXPECT_EQ(panel->picker.text, (dataDir / "usb").string() + "/");
    EXPECT_EQ(panel->picker.selected, 0);
    Press(Key::Up);      // onto the path
    Press(Key::Return);  // adds it
    EXPECT_EQ(panel->mode, SongFoldersPanel::Mode::Folders) << panel->message;
    WaitForScan();
    screenshots.Take(driver, "song_folders_added");
    EXPECT_EQ(Row(2, "Title"), "> ~/usb") << "the folder just added, chosen";
    EXPECT_NE(Row(2, "Line").find("added  -  1 song"), std::string::npos) << Row(2, "Line");
    EXPECT_EQ(Titles(page->library), (std::vector<std::string>{"Far Song", "Home Song"}));

    // Adding it twice, or a folder inside it, is refused with the reason. (ADD taken by a tap.)
    Tap("SongsPage/Folders/Content/AddButton");
    ASSERT_EQ(panel->mode, SongFoldersPanel::Mode::Picker);
    Type("usb/Pack");
    Press(Key::Return);
    EXPECT_EQ(panel->mode, SongFoldersPanel::Mode::Picker);
    EXPECT_NE(panel->message.find("listed already"), std::string::npos) << panel->message;
    Back();
    EXPECT_EQ(panel->mode, SongFoldersPanel::Mode::Folders) << "Escape leaves the folder box only";
    Back();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(At("SongsPage/List")->activeSelf());
    EXPECT_EQ(ActiveScene(), SongsScene::NAME);

    // What the next run reads: the stored file, and the program's own listing through it.
    EXPECT_EQ(LibraryFolders::RememberedIn(dataDir), (std::vector<fs::path>{dataDir / "usb"}));
    EXPECT_TRUE(fs::exists(dataDir / "usb" / "Pack" / "Far Song" / "song.ini"));
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dataDir / "usb"), {}), 5) << "nothing written there";
    if (ProgramRun::ProgramBuilt()) {
        const ProgramRun list = ProgramRun::Game("--list-songs --songs '" + (dataDir / "songs").string() +
                                                 "' --data-dir '" + dataDir.string() + "'");
        EXPECT_EQ(list.exitCode, 0) << list.output;
        EXPECT_NE(list.output.find("Far Song\t"), std::string::npos) << list.output;
        EXPECT_NE(list.output.find("Home Song\t"), std::string::npos) << list.output;
    }
}

TEST_F(SongFoldersSessionTest, AFolderThatIsGoneStaysListedGreyWithItsReasonUntilDeleteTakesItOff) {
    const fs::path gone = dataDir / "unplugged";
    engine::Preferences::SetString(LibraryFolders::KEY, gone.string() + "\n");
    SongsPage* page = OpenLibrary();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->library.skipped.size(), 1u);
    EXPECT_EQ(page->library.skipped[0].folder, gone);
    EXPECT_NE(page->library.skipped[0].reason.find("not there"), std::string::npos);
    EXPECT_EQ(LibraryFolders::Remembered(), (std::vector<fs::path>{gone})) << "a scan never forgets it";
    // The chosen song's album.jpg, decoded away from the game thread.
    auto* art = At("SongsPage/List/AlbumArt")->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(driver.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return art->sprite != nullptr;
        },
        60 * 10));
    screenshots.Take(driver, "songs_with_a_missing_folder");

    Press(Key::F2);
    EXPECT_NE(Row(2, "Line").find("missing: the folder is not there"), std::string::npos) << Row(2, "Line");
    const engine::Color grey = At("SongsPage/Folders/Content/Row2/Title")->GetComponent<engine::Text>()->color;
    EXPECT_LT(grey.b - grey.r, 0.1f);
    EXPECT_LT(grey.r, 0.7f);
    screenshots.Take(driver, "song_folders_missing");

    Press(Key::Down);
    Press(Key::Delete);  // the main folder stays
    EXPECT_NE(page->Folders()->message.find("stays"), std::string::npos);
    Press(Key::Down);
    Press(Key::Delete);
    EXPECT_TRUE(LibraryFolders::RememberedIn(dataDir).empty()) << "taken off, and saved";
    WaitForScan();
    EXPECT_TRUE(page->library.skipped.empty());
    EXPECT_EQ(Titles(page->library), (std::vector<std::string>{"Home Song"}));
}
