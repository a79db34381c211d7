// Songs kept the way community libraries keep them, played in the garage headless: a notes.chart
// folder with song.ini and its audio in stems (the mix and the drums apart). The drum stem starts
// on the song's own frame and goes quiet while the player misses; the library screen finds the
// song as it is typed and Enter plays it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "src/devices/scripted_player.h"
#include "src/scoring/score_controller.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/drum_stem_player.h"
#include "src/songs/library_scan.h"
#include "src/songs/songs_page.h"
#include "src/songs/songs_scene.h"
#include "tests/src/stages/garage_fixture.h"
#include "tests/support/community_song.h"
#include "tests/support/wav_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int SONG_SECONDS = 170;  // the chart's three minutes, give or take

void WriteTone(const fs::path& file, int16_t level) {
    WriteMonoWav(file, std::vector<int16_t>(static_cast<size_t>(SONG_SECONDS) * 48000, level));
}

class CommunitySongSessionTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
        const fs::path songs = dataDir / "songs";
        const fs::path stems = songs / "Band - Stem Song";
        fs::create_directories(stems);
        std::ofstream(stems / "notes.chart") << community_song::ChartText();
        std::ofstream(stems / "song.ini") << "[song]\nname = Stem Song\nartist = Band\n";
        WriteTone(stems / "song.wav", 800);
        WriteTone(stems / "drums.wav", 1600);
        const fs::path other = songs / "Other Song";
        fs::create_directories(other);
        community_song::WriteBytes(other / "notes.mid", community_song::PartDrumsMidi());
        WriteTone(other / "song.wav", 800);
        CustomSongPlayer::SetSongsFolder(songs);
        CustomSongPlayer::SetDataFolder(dataDir);
    }
    void TearDown() override {
        CustomSongPlayer::Forget();
        LibraryScan::Stop();
        CustomSongPlayer::SetDataFolder({});
        GarageTest::TearDown();
    }
    void Press(engine::Key key) {
        driver.KeyDown(key);
        driver.Step();
        driver.KeyUp(key);
        driver.Step();
    }
};

}  // namespace

TEST_F(CommunitySongSessionTest, TheDrumStemStartsWithTheSongAndDipsFromAMissToTheNextHit) {
    std::string error;
    ASSERT_TRUE(CustomSongPlayer::PlayByName("stem song", error)) << error;
    OpenGarage();
    engine::AudioSource* song = player()->Source();
    auto* stems = song->gameObject()->GetComponent<DrumStemPlayer>();
    ASSERT_NE(stems, nullptr);
    engine::AudioSource* drums = stems->Source();
    ASSERT_NE(drums->clip, nullptr);
    EXPECT_NE(drums->clip, song->clip);

    ScriptedPlayer* scripted = ScriptedPlayer::Create(ScriptedPlayer::Mode::Idle);
    StartStage(1);
    ASSERT_TRUE(driver.RunUntil([&] { return song->startedFrame() >= 0; }, 300));
    EXPECT_EQ(drums->startedFrame(), song->startedFrame()) << "both parts of the song start on one frame";
    EXPECT_FLOAT_EQ(drums->volume, song->volume);

    ASSERT_TRUE(driver.RunUntil([] { return ScoreController::misses >= 1; }, 60 * 30));
    driver.Step();
    EXPECT_FLOAT_EQ(drums->volume, song->volume * DrumStemPlayer::MISS_GAIN) << "a miss turns the drums down";
    EXPECT_EQ(drums->timeSamples(), song->timeSamples());

    scripted->mode = ScriptedPlayer::Mode::Perfect;
    ASSERT_TRUE(driver.RunUntil([] { return ScoreController::combo >= 1; }, 60 * 30));
    driver.Step();
    EXPECT_FLOAT_EQ(drums->volume, song->volume) << "the next hit brings them back";
}

TEST_F(CommunitySongSessionTest, TheLibraryScreenFindsASongAsItIsTypedAndEnterPlaysIt) {
    SongsScene::Register();
    engine::SceneManager::LoadScene(SongsScene::NAME);
    driver.Step(2);
    SongsPage* page = Find<SongsPage>();
    ASSERT_NE(page, nullptr);
    // The scan runs on its own thread, in real time, while the frames run as fast as they can.
    for (int k = 0; k < 1000 && page->shown.size() + page->library.skipped.size() < 2; ++k) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const SkippedSong& skipped : page->library.skipped) ADD_FAILURE() << skipped.folder << ": " << skipped.reason;
    EXPECT_EQ(page->shown.size(), 2u);
    Tap("SongsPage/List/Row1");
    EXPECT_EQ(page->selected, 1) << "a tap on a row chooses its song";

    for (engine::Key key : {engine::Key::S, engine::Key::T, engine::Key::E, engine::Key::M}) Press(key);
    EXPECT_EQ(page->search, "stem");
    ASSERT_EQ(page->shown.size(), 1u);
    EXPECT_EQ(page->library.songs[page->shown[0]].info.title, "Stem Song");
    Press(engine::Key::Backspace);
    EXPECT_EQ(page->search, "ste");
    Back();
    EXPECT_EQ(page->search, "") << "the back key clears the search before it leaves";
    EXPECT_EQ(ActiveScene(), SongsScene::NAME);
    for (engine::Key key : {engine::Key::S, engine::Key::T, engine::Key::E, engine::Key::M}) Press(key);
    ASSERT_EQ(page->shown.size(), 1u);

    Press(engine::Key::Return);
    for (int k = 0; k < 1000 && page && page->Loading(); ++k) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    driver.Step(3);
    EXPECT_EQ(ActiveScene(), Constants::ScenesNames::LEVEL_1);
    ASSERT_TRUE(player()->ownSong.has_value());
    EXPECT_EQ(player()->ownSong->title, "Stem Song - Band");
}
