// A song of the player's own, played in the garage headless: a General MIDI drum part and an OGG
// made here are imported into a songs folder, the song is handed to the chart player, and a
// player who taps every note on time plays its stages. The game's own records stay untouched;
// the song's best goes under its own key.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/input/collider_2d.h"
#include "engine/midi/midi_file.h"
#include "engine/render/render_system.h"
#include "src/screens/info_panel.h"
#include "tests/support/session_screenshots.h"
#include "engine/render/text.h"
#include "engine/midi/midi_file_writer.h"
#include "src/core/events_log.h"
#include "src/devices/scripted_player.h"
#include "src/persistence/player_game_state.h"
#include "src/persistence/save_game.h"
#include "src/persistence/serialization_extensions.h"
#include "src/scoring/score_controller.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/custom_song_scores.h"
#include "src/songs/library_scan.h"
#include "src/songs/own_songs_chooser.h"
#include "src/songs/song_importer.h"
#include "tests/src/stages/garage_fixture.h"
#include "tests/support/ogg_file.h"

namespace fs = std::filesystem;
using engine::midi::MidiEvent;

namespace {

constexpr double SONG_SECONDS = 80.0;

// Two minutes of a plain rock beat at 120 bpm on the drum channel: kick and snare on the beats,
// closed hi-hats between, a crash at the top of every fourth bar.
std::vector<std::uint8_t> DrumMidi() {
    engine::midi::MidiFile file;
    file.division = 480;
    engine::midi::MidiTrack track;
    auto hit = [&](std::uint64_t tick, std::uint8_t key) {
        track.push_back(MidiEvent::NoteOn(tick, 9, key, 100));
        track.push_back(MidiEvent::NoteOff(tick + 60, 9, key));
    };
    const int beats = static_cast<int>(SONG_SECONDS * 2) - 8;
    for (int beat = 0; beat < beats; ++beat) {
        const auto tick = static_cast<std::uint64_t>(beat) * 480;
        hit(tick, beat % 2 ? 38 : 36);
        hit(tick + 240, 42);
        if (beat % 16 == 0) hit(tick, 49);
    }
    file.tracks.push_back(track);
    return engine::midi::MidiFileWriter::Write(file);
}

class OwnSongSessionTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
        engine::Random::Seed(7);
        const fs::path in = dataDir / "import";
        fs::create_directories(in);
        WriteOgg(in / "Backyard Beat.ogg", SONG_SECONDS);
        const std::vector<std::uint8_t> midi = DrumMidi();
        std::ofstream(in / "drums.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
        const SongImporter::Result imported = SongImporter::Import(in, dataDir / "songs");
        ASSERT_TRUE(imported.ok) << imported.error;
        CustomSongPlayer::SetSongsFolder(dataDir / "songs");
        EventsLog::ResetCounts();
    }
    void TearDown() override {
        CustomSongPlayer::Forget();
        LibraryScan::Stop();
        GarageTest::TearDown();
    }

    void PlayOwnSong(LevelsDifficulty difficulty) {
        std::string error;
        ASSERT_TRUE(CustomSongPlayer::PlayByName("backyard beat", error)) << error;
        OpenGarage(GameModes::Career, difficulty);
    }
    static SaveGame StoredSave() {
        return SerializationExtensions::LoadFromPreferences<SaveGame>(SaveGame::KEY).value_or(SaveGame());
    }
};

}  // namespace

TEST_F(OwnSongSessionTest, APerfectPlayerHitsEveryNoteOfStage1AndOnlyTheSongsOwnScoresChange) {
    PlayOwnSong(LevelsDifficulty::NORMAL);
    ASSERT_TRUE(player()->ownSong.has_value());
    EXPECT_EQ(player()->Source()->clip, player()->ownSong->clip) << "the song's own audio, not the garage's";
    EXPECT_EQ(engine::FindObjectOfType<InfoPanel>()->stageTxt()->text, "YOUR SONG") << "not a level number";
    ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
    StartStage(1);
    ASSERT_TRUE(RunUntilSummary(SONG_SECONDS));

    const EventsLog::Counts& counts = EventsLog::counts();
    EXPECT_GT(counts.released, 20);
    EXPECT_EQ(counts.left, counts.released);
    EXPECT_EQ(counts.leftHit, counts.released) << "every note hit";
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Passed"));
    const int score = ScoreController::score;
    EXPECT_GT(score, 0);

    SaveGame save = StoredSave();
    EXPECT_EQ(save.GetHighScore(1, 1), 0) << "the garage's records keep none of it";
    EXPECT_EQ(save.GetLastUnlockedStage(1), 1);
    const std::vector<CustomSongScores::Entry> kept = CustomSongScores::Load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].song, "Backyard_Beat");
    EXPECT_FALSE(kept[0].hard);
    EXPECT_EQ(kept[0].stage, 1);
    EXPECT_EQ(kept[0].score, score);
}

TEST_F(OwnSongSessionTest, ALostStageEndsInTheFailedSummaryAndTheGamesStatisticsCountNothing) {
    PlayOwnSong(LevelsDifficulty::NORMAL);
    ScriptedPlayer::Create(ScriptedPlayer::Mode::Idle);
    StartStage(1);
    ASSERT_TRUE(RunUntilSummary(SONG_SECONDS));
    EXPECT_EQ(ScoreController::misses, 5);
    EXPECT_TRUE(Shown(std::string(NORMAL) + "/Title/Failed"));
    const PlayerGameState stats = manager()->playerGameState;
    EXPECT_EQ(stats.failedStagesCount, 0);
    EXPECT_EQ(stats.missComboCount, 0);
    EXPECT_EQ(stats.hoursCompleteCount, 0);
    EXPECT_TRUE(CustomSongScores::Load().empty()) << "a lost stage is no best";
}

TEST_F(OwnSongSessionTest, LaterStagesStartAtTheSongsOwnMarkersAndAllFiveAreOpen) {
    PlayOwnSong(LevelsDifficulty::HARD);
    const std::array<float, 3> markers = player()->ownSong->markers;
    EXPECT_GT(markers[0], 5.0f);
    EXPECT_LT(markers[0], markers[1]);
    EXPECT_LT(markers[1], markers[2]);
    for (int stage = 1; stage <= 5; ++stage) {
        auto* area =
            At(std::string(CHOOSE) + "/Stages/Stage" + std::to_string(stage))->GetComponent<engine::Collider2D>();
        EXPECT_TRUE(area->enabled()) << "stage " << stage << " takes taps";
    }
    for (int stage = 2; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        StartStage(stage);
        EXPECT_NEAR(SongTime(), markers[static_cast<size_t>(stage - 2)] - 0.15, 0.05);
    }
}

TEST_F(OwnSongSessionTest, NextAfterTheWholeSongLeadsBackToItsStagesNotToTheNextLevel) {
    PlayOwnSong(LevelsDifficulty::NORMAL);
    ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
    StartStage(5);
    ASSERT_TRUE(RunUntilSummary(SONG_SECONDS + 10));
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_EQ(EventsLog::counts().leftHit, EventsLog::counts().released);
    Tap(std::string(NORMAL) + "/Back/Next");
    driver.RunSeconds(0.5);
    EXPECT_TRUE(built.empty()) << "no other scene was loaded";
    EXPECT_EQ(ActiveScene(), Level1GarageScene::NAME);
    EXPECT_TRUE(chooser()->IsActive());
    EXPECT_EQ(chooser()->CurrentPart(), ChooseStagePausePopup::VisiblePart::ChooseStage);
    EXPECT_TRUE(player()->ownSong.has_value());
    EXPECT_FALSE(StoredSave().IsLelevUnlocked(1));
}

namespace {

// The free-play chooser of the garage with the songs folder attached as the program attaches it.
class OwnSongChooserTest : public OwnSongSessionTest {
protected:
    void SetUp() override {
        OwnSongSessionTest::SetUp();
        if (IsSkipped()) return;
        fs::create_directories(dataDir / "songs" / "No Audio Here");
        fs::create_directories(dataDir / "songs" / "Broken");
        std::ofstream(dataDir / "songs" / "Broken" / "song.ogg") << "not audio";
        OwnSongsChooser::AttachToLevelScenes();
        screenshots.StartIfAsked();
    }
    void TearDown() override {
        OwnSongsChooser::Detach();
        screenshots.Remove();
        OwnSongSessionTest::TearDown();
    }
    void Screenshot(const std::string& name) { screenshots.Take(driver, name); }
    OwnSongsChooser* songs() { return Find<OwnSongsChooser>(); }
    // The level opens at once and the library's worker scan hands the songs over in real time.
    void OpenWithSongs() {
        OpenGarage(GameModes::FreePlay);
        ASSERT_TRUE(driver.RunUntil(
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return LibraryScan::Started() && !LibraryScan::Scanning();
            },
            60 * 20));
        driver.Step();
    }

    SessionScreenshots screenshots;
};

}  // namespace

TEST_F(OwnSongChooserTest, TheSongsFollowTheGamesFiveWithTheSkippedFoldersAndTheirReasons) {
    OpenWithSongs();
    ASSERT_NE(songs(), nullptr);
    EXPECT_TRUE(Shown(std::string(SONGS) + "/Lvl1Song"));
    EXPECT_FALSE(Shown(std::string(SONGS) + "/OwnSongs/OwnSong1"));
    Tap(std::string(SONGS) + "/UIMoreSongsButton");
    Screenshot("own_songs_page");
    EXPECT_FALSE(Shown(std::string(SONGS) + "/Lvl1Song")) << "the player's songs take the column";
    auto text = [](const std::string& row, const char* line) {
        return At(std::string(SONGS) + "/OwnSongs/" + row + "/" + line)->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("OwnSong1", "Title"), "Backyard Beat");
    // The two bad folders, by name, each with why it cannot be played.
    EXPECT_EQ(text("OwnSong2", "Title"), "Broken");
    EXPECT_NE(text("OwnSong2", "Line").find("skipped: the audio"), std::string::npos);
    EXPECT_EQ(text("OwnSong3", "Title"), "No Audio Here");
    EXPECT_NE(text("OwnSong3", "Line").find("skipped: no audio"), std::string::npos);
    EXPECT_FALSE(Shown(std::string(SONGS) + "/OwnSongs/OwnSong4"));
    Tap(std::string(SONGS) + "/UIMoreSongsButton");
    EXPECT_TRUE(Shown(std::string(SONGS) + "/Lvl1Song")) << "and round again to the game's five";
}

TEST_F(OwnSongChooserTest, ChoosingASongPlaysItsPreviewAndPlayOpensItsStagesAtTheChosenDifficulty) {
    OpenWithSongs();
    Tap(std::string(SONGS) + "/UIMoreSongsButton");
    Tap(std::string(SONGS) + "/OwnSongs/OwnSong2");
    EXPECT_EQ(songs()->chosen, -1) << "a skipped folder cannot be chosen";
    Tap(std::string(SONGS) + "/OwnSongs/OwnSong1");
    ASSERT_EQ(songs()->chosen, 0);
    // The audio loads away from the game thread, in real time.
    ASSERT_TRUE(driver.RunUntil(
        [this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return player()->IsPlaying();
        },
        60 * 10));
    driver.RunSeconds(0.5);
    EXPECT_NEAR(SongTime(), 30.5, 0.2) << "the preview starts at song.xml's preview time";
    Tap(std::string(SONGS) + "/UIOwnSongDifficulty");
    EXPECT_EQ(controller()->LevelDifficulty(), LevelsDifficulty::HARD);
    Screenshot("own_song_chosen");

    Tap(std::string(SONGS) + "/UIPlayAudioButton");
    driver.RunSeconds(0.3);
    EXPECT_EQ(controller()->GameMode(), GameModes::Career);
    ASSERT_TRUE(player()->ownSong.has_value());
    EXPECT_TRUE(chooser()->IsActive());
    EXPECT_EQ(chooser()->CurrentPart(), ChooseStagePausePopup::VisiblePart::ChooseStage);
    EXPECT_NE(At(std::string(CHOOSE) + "/Canvas/Level")->GetComponent<engine::Text>()->text.find("Backyard Beat"),
              std::string::npos);
    Screenshot("own_song_stages");

    ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
    StartStage(1);
    ASSERT_TRUE(RunUntilSummary(SONG_SECONDS));
    EXPECT_EQ(ScoreController::misses, 0);
    const std::vector<CustomSongScores::Entry> kept = CustomSongScores::Load();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].hard);
}
