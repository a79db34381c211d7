// The worker-thread scan: an unchanged folder is taken from the cache, a changed one replaces its
// entry, a removed one leaves the list, a cache of another folder is not used; and the library
// screen's search and orders.
#include "src/songs/song_scanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "src/songs/library_folders.h"
#include "src/songs/song_list.h"
#include "tests/support/community_song.h"
#include "tests/support/ogg_file.h"

namespace fs = std::filesystem;

namespace {

class SongScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("drumfall-scanner-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        WriteOgg(root / "tone.ogg", 2);
        for (const char* name : {"Alpha", "Beta", "Gamma"}) AddSong(name);
        cache = SongCache::FileFor(root / "data", root / "songs");
    }
    void TearDown() override { fs::remove_all(root); }
    void AddSong(const std::string& name) {
        const fs::path folder = root / "songs" / name;
        fs::create_directories(folder);
        std::ofstream(folder / "notes.chart") << community_song::ChartText();
        std::ofstream(folder / "song.ini") << "[song]\nname = " << name << "\n";
        fs::copy_file(root / "tone.ogg", folder / "song.ogg");
    }
    // Polls as the game thread would until the scan is over.
    SongLibrary ScanToTheEnd() {
        SongLibrary library;
        SongScanner scanner(root / "songs", cache);
        scanner.Start();
        while (!scanner.Done()) {
            scanner.Poll(library);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        scanner.Poll(library);
        return library;
    }
    static std::vector<std::string> Titles(SongLibrary library) {
        library.Sort();
        std::vector<std::string> titles;
        for (const CustomSong& song : library.songs) titles.push_back(song.info.title);
        return titles;
    }

    fs::path root, cache;
};

}  // namespace

TEST_F(SongScannerTest, UnchangedFoldersComeFromTheCacheChangesReplaceAndRemovalsLeave) {
    EXPECT_EQ(Titles(ScanToTheEnd()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    ASSERT_TRUE(fs::exists(cache));

    // Beta renamed in its song.ini, Gamma gone, Delta new.
    std::ofstream(root / "songs" / "Beta" / "song.ini") << "[song]\nname = Beta Two\n";
    fs::last_write_time(root / "songs" / "Beta" / "song.ini",
                        fs::last_write_time(root / "songs" / "Beta" / "song.ini") + std::chrono::seconds(3));
    fs::remove_all(root / "songs" / "Gamma");
    AddSong("Delta");

    // Alpha's chart spoilt behind the cache's back (same size, same time): the cache is trusted
    // for a folder whose files look unchanged, so it is not read again.
    const fs::path alpha = root / "songs" / "Alpha" / "notes.chart";
    const auto size = fs::file_size(alpha);
    const auto time = fs::last_write_time(alpha);
    std::ofstream(alpha) << std::string(size, 'x');
    fs::last_write_time(alpha, time);

    const SongLibrary library = ScanToTheEnd();
    EXPECT_EQ(Titles(library), (std::vector<std::string>{"Alpha", "Beta Two", "Delta"}));
    EXPECT_TRUE(library.skipped.empty());

    // A cache written for another songs folder, or damaged, is not used: Alpha is read again.
    std::ofstream(cache) << "drumfall-songs\t1\t/somewhere/else\n";
    const SongLibrary fresh = ScanToTheEnd();
    EXPECT_EQ(Titles(fresh), (std::vector<std::string>{"Beta Two", "Delta"}));
    ASSERT_EQ(fresh.skipped.size(), 1u);
    EXPECT_EQ(fresh.skipped[0].folder.filename(), "Alpha");
    std::ofstream(cache) << "garbage\n\t\t\n";
    EXPECT_EQ(Titles(ScanToTheEnd()), (std::vector<std::string>{"Beta Two", "Delta"}));
}

// Library folders: the main one, one inside it, one that is a song's own folder, and one that is
// not there: each song is listed once; the missing folder is one skipped entry with its reason
// and its cache is kept for when it comes back.
TEST_F(SongScannerTest, SeveralFoldersListEachSongOnceAndAMissingOneSaysWhy) {
    const fs::path other = root / "other";
    fs::create_directories(other);
    fs::rename(root / "songs" / "Gamma", other / "Gamma");
    const fs::path gone = root / "unplugged";
    const fs::path goneCache = SongCache::FileFor(root / "data", gone);
    fs::create_directories(goneCache.parent_path());
    std::ofstream(goneCache) << "kept for later\n";
    auto scan = [&] {
        return SongScanner::ScanAll(
            LibraryFolders::Roots(root / "songs", false, {other / "Gamma", root / "songs" / "Beta", gone}, root / "data"));
    };
    const SongLibrary library = scan();
    EXPECT_EQ(Titles(library), (std::vector<std::string>{"Alpha", "Beta", "Gamma"})) << "Beta once";
    ASSERT_EQ(library.skipped.size(), 1u);
    EXPECT_EQ(library.skipped[0].folder, gone);
    EXPECT_NE(library.skipped[0].reason.find("not there"), std::string::npos);
    std::ifstream kept(goneCache);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept for later\n");
    EXPECT_EQ(Titles(scan()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"})) << "and again from the caches";
    // The main folder given by default is simply absent until something is imported.
    const SongLibrary none = SongScanner::ScanAll(LibraryFolders::Roots(root / "nowhere", false, {}, {}));
    EXPECT_TRUE(none.songs.empty() && none.skipped.empty());
}

// A scan of the same folders over the list already shown keeps its songs listed throughout, and
// at its end takes out what it no longer found.
TEST_F(SongScannerTest, ALookAgainUpdatesTheListInPlace) {
    SongLibrary library = ScanToTheEnd();
    ASSERT_EQ(library.songs.size(), 3u);
    fs::remove_all(root / "songs" / "Beta");
    fs::remove(cache);  // nothing tells it Beta was there but the list itself
    SongScanner scanner(root / "songs", cache);
    scanner.Adopt(library);
    scanner.Start();
    while (!scanner.Done()) {
        scanner.Poll(library);
        EXPECT_GE(library.songs.size(), 2u);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    scanner.Poll(library);
    EXPECT_EQ(Titles(library), (std::vector<std::string>{"Alpha", "Gamma"}));
}

TEST(SongListTest, SearchMatchesEveryWordAndTheOrdersSort) {
    SongLibrary library;
    auto add = [&](std::string title, std::string artist, double seconds) {
        CustomSong song;
        song.folder = "/songs/" + title;
        song.info.title = std::move(title);
        song.info.artist = std::move(artist);
        song.info.lengthSeconds = seconds;
        library.songs.push_back(std::move(song));
    };
    add("Night Drive", "Zed", 200);
    add("alpha wave", "Moon Band", 320);
    add("Moonlight", "Arc", 150);
    const std::map<std::string, long long> played = {{"Moonlight", 1}, {"Night Drive", 2}};
    auto titles = [&](const std::string& search, SongOrder order) {
        std::vector<std::string> out;
        for (size_t k : SongList::Matching(library, search, order, played)) out.push_back(library.songs[k].info.title);
        return out;
    };
    struct Case {
        const char* search;
        SongOrder order;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", SongOrder::Title, {"alpha wave", "Moonlight", "Night Drive"}},  // letter case aside
        {"", SongOrder::Artist, {"Moonlight", "alpha wave", "Night Drive"}},
        {"", SongOrder::Length, {"Moonlight", "Night Drive", "alpha wave"}},
        {"", SongOrder::RecentlyPlayed, {"Night Drive", "Moonlight", "alpha wave"}},
        {"moon", SongOrder::Title, {"alpha wave", "Moonlight"}},  // the title or the artist
        {"moon band", SongOrder::Title, {"alpha wave"}},          // every word
        {"  ", SongOrder::Title, {"alpha wave", "Moonlight", "Night Drive"}},
        {"nothing", SongOrder::Title, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " / " + SongList::OrderName(c.order));
        EXPECT_EQ(titles(c.search, c.order), c.expected);
    }
}
