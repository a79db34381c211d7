// The playback clock and the note scheduler: where each stage starts the song, the pre-roll and
// the one-release-per-frame rule, the end bound of a stage, pause and resume, the rescue, the
// whole-song stage, the fades and free play.
#include "engine/audio/audio_settings.h"
#include "engine/core/time.h"
#include "src/audio/audio_manager.h"
#include "src/chart/note_object.h"
#include "src/core/events_log.h"
#include "tests/src/chart/level_fixture.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr double BLOCK = 256.0 / 48000.0;

class PlaybackTest : public LevelTest {
protected:
    // Level 2: a note every 0.25 s up to 210 s.
    void OpenLevel2() {
        WriteChart(2, LevelChart(2, 0.25, 210.0));
        OpenLevel(2);
    }
    int MarkerIndex(int k) { return player()->stageMarkers[static_cast<size_t>(k + 1)] - 1; }
    // Steps until the chart clock reaches `clock` and returns the DSP time the game read during the
    // frame that got it there: a frame renders its audio only after its updates, so the clock
    // after the step is a frame further on.
    double RunUntilClockReadingDsp(double clock) {
        double read = engine::AudioSettings::dspTime();
        driver.RunUntil(
            [&] {
                if (player()->tmpTime >= clock) return true;
                read = engine::AudioSettings::dspTime();
                return false;
            },
            60 * 400);
        return read;
    }
};

}  // namespace

TEST_F(PlaybackTest, EachStageStartsTheSongAtItsPositionAfterTheStartDelay) {
    OpenLevel2();
    struct Case {
        int stage;
        float position;
    };
    // Stages 2 to 4 start 0.15 s before the level's marker: 41.143, 137.143 and 192.0 for level 2.
    const Case cases[] = {{1, 0.0f}, {2, 41.143f - 0.15f}, {3, 137.143f - 0.15f}, {4, 192.0f - 0.15f}, {5, 0.0f}};
    for (const Case& c : cases) {
        StartStage(c.stage);
        const double requested = engine::AudioSettings::dspTime();
        EXPECT_FLOAT_EQ(player()->startTime, c.position) << "stage " << c.stage;
        EXPECT_NEAR(song()->time(), c.position, 1.0 / 48000) << "stage " << c.stage;
        EXPECT_DOUBLE_EQ(player()->initTime, requested + 1.0) << "stage " << c.stage;
        // The clock starts a start delay before the song's position and reaches it as the song starts.
        EXPECT_NEAR(player()->tmpTime, c.position - 1.0, 1e-9) << "stage " << c.stage;
        const double read = RunUntilClockReadingDsp(c.position);
        EXPECT_NEAR(read, player()->initTime, FRAME + BLOCK) << "stage " << c.stage;
    }
    EXPECT_FLOAT_EQ(cases[2].position, 136.993f);
}

TEST_F(PlaybackTest, OverdueEntriesAreReleasedOnePerFrameFromTheFirstFrame) {
    OpenLevel2();
    StartStage(2);
    const int first = player()->stageMarkers[1];
    // The first step of the play routine runs at the start itself.
    EXPECT_EQ(player()->i, first + 1);
    int overdue = 0;
    for (int k = first; ReleaseTime(k) <= player()->startTime - 1.0; ++k) ++overdue;
    ASSERT_GT(overdue, 3) << "the chart must have entries due in the pre-roll";
    for (int frame = 1; frame < overdue; ++frame) {
        driver.Step();
        EXPECT_EQ(player()->i, first + 1 + frame) << "frame " << frame;
    }
}

TEST_F(PlaybackTest, EntriesWithTheSameStartTimeAreReleasedOnConsecutiveFrames) {
    ChartMaker chart = LevelChart(1, 1.0, 60.0);
    chart.Note(30.25, 37, 30.3).Note(30.25, 38, 30.3);
    WriteChart(1, chart);
    OpenLevel(1);
    StartStage(1, GameModes::Demo);
    int twin = 0;
    while (entry(twin).EndTime != entry(twin + 1).EndTime) ++twin;
    RunUntilClock(ReleaseTime(twin));
    EXPECT_EQ(player()->i, twin + 1);
    driver.Step();
    EXPECT_EQ(player()->i, twin + 2);
}

TEST_F(PlaybackTest, TheEntryAtTheEndBoundIsNeverReleased) {
    WriteChart(1, LevelChart(1, 0.5, 140.0));
    OpenLevel(1);
    struct Case {
        int stage;
        int bound;  // drumMaxIndex
    };
    const int n = static_cast<int>(player()->drumList.size());
    const Case cases[] = {{1, MarkerIndex(0)}, {3, MarkerIndex(2)}, {4, n - 1}};
    for (const Case& c : cases) {
        StartStage(c.stage, GameModes::Demo);
        RunUntilClock(ReleaseTime(c.bound) + 0.5);
        EXPECT_EQ(player()->i, c.bound) << "stage " << c.stage;
        EXPECT_TRUE(entry(c.bound - 1).isLastNote) << "stage " << c.stage;
    }
}

TEST_F(PlaybackTest, AfterAPauseTheClockResumesFromThePausedSongPosition) {
    OpenLevel2();
    StartStage(1, GameModes::Demo);
    RunUntilClock(12.0);
    controller()->PauseGame();
    const double paused = song()->time();
    const int released = player()->i;
    driver.RunSeconds(10.0);
    EXPECT_EQ(song()->time(), paused) << "the song holds its position while paused";
    EXPECT_EQ(player()->i, released);

    controller()->UnPauseGame();
    EXPECT_NEAR(player()->tmpTime, paused, 1e-6) << "no jump at the resume";
    const double resumedAt = engine::AudioSettings::dspTime();
    driver.RunSeconds(1.0 - FRAME);
    const double lastFrameRead = engine::AudioSettings::dspTime();  // what the last frame's update reads
    driver.Step();
    EXPECT_NEAR(player()->tmpTime, paused + (lastFrameRead - resumedAt), 1e-6);
    const double elapsed = engine::AudioSettings::dspTime() - resumedAt;  // with the last frame's audio
    EXPECT_NEAR(song()->time(), paused + elapsed, 1.0 / 48000) << "the song continues in step with the clock";
    // The notes still in flight schedule their sounds again.
    for (const auto& drum : notes()->drumList) {
        if (player()->tmpTime >= drum->EndTime - 1.0) {
            EXPECT_TRUE(drum->isSheduled);
        }
    }
}

TEST_F(PlaybackTest, AtTheResumeTheNotesGoOnFromWhereThePauseLeftThem) {
    OpenLevel2();
    StartStage(1, GameModes::Demo);
    RunUntilClock(12.0);
    ASSERT_FALSE(notes()->noteList.empty());
    // A note half-way down, so every frame moves it.
    NoteObject* note = notes()->noteList[notes()->noteList.size() / 2];
    const float heldAt = note->transform()->position().y;
    controller()->PauseGame();
    driver.RunSeconds(3.0);
    EXPECT_EQ(note->transform()->position().y, heldAt) << "still while paused";
    controller()->UnPauseGame();
    EXPECT_NEAR(note->transform()->position().y, heldAt, 1e-4) << "no time has passed yet";
    // A frame's fall is 3.25 units a second; the first frames after the resume may catch up with
    // the song a little, never by a whole extra frame.
    const float fall = 3.25f / 60.0f;
    float before = note->transform()->position().y;
    for (int k = 0; k < 3; ++k) {
        driver.Step();
        const float now = note->transform()->position().y;
            EXPECT_LT(before - now, 1.6f * fall) << "frame " << k;
        before = now;
    }
}

TEST_F(PlaybackTest, ARescueReleasesTheLastReleasedEntryAgainAndStartsTheSongAtItsReleaseTime) {
    OpenLevel2();
    StartStage(1, GameModes::Demo);
    RunUntilClock(20.0);
    const int lastReleased = player()->i - 1;
    player()->GameOver();
    driver.RunSeconds(3.0);
    EXPECT_FALSE(player()->IsPlaying()) << "the fade-out stopped the song";

    player()->PlayFromRescue();
    EXPECT_EQ(player()->i, lastReleased);
    EXPECT_FLOAT_EQ(player()->startTime, static_cast<float>(ReleaseTime(lastReleased)));
    EXPECT_NEAR(song()->time(), ReleaseTime(lastReleased), 1.0 / 48000);
    EXPECT_TRUE(notes()->drumList.empty()) << "notes falling at the loss are not shown again";
    RunUntilClock(ReleaseTime(lastReleased));
    EXPECT_EQ(player()->i, lastReleased + 1);
    EXPECT_EQ(notes()->drumList.front()->QueueNumber, lastReleased);
}

TEST_F(PlaybackTest, StageFivePlaysTheWholeSongPassingOverTheMarkers) {
    ChartMaker chart = LevelChart(4, 2.0, 170.0);
    WriteChart(4, chart);
    OpenLevel(4);
    StartStage(5, GameModes::Demo);
    bool ended = false;
    auto token = GameController::OnGameEnded.Subscribe([&] { ended = true; });
    ASSERT_TRUE(driver.RunUntil([&] { return ended; }, 60 * 200));
    const int n = static_cast<int>(player()->drumList.size());
    int markers = 0;
    for (const auto& drum : player()->drumList) markers += drum->IsStageMarker();
    EXPECT_EQ(markers, 3);
    EXPECT_EQ(EventsLog::counts().released, n - 1 - markers) << "every note but the closing entry";
    EXPECT_EQ(EventsLog::counts().finishes, 1);
    EXPECT_EQ(controller()->GameMode(), GameModes::Career) << "a finished demo goes back to career mode";
}

TEST_F(PlaybackTest, FadesRampTheSongOverTwoSeconds) {
    OpenLevel2();
    manager()->settings.SetValue(SettingsValuesNames::AudioVolume, 0.5f);
    StartStage(1, GameModes::Demo);
    RunUntilClock(0.0);
    EXPECT_LT(song()->volume, 0.05f) << "the fade-in starts as the song does";
    RunUntilClock(1.0);
    EXPECT_NEAR(song()->volume, 0.25f, 0.02f) << "half way: t x 0.5 x AudioVolume";
    RunUntilClock(2.5);
    EXPECT_FLOAT_EQ(song()->volume, 0.5f);

    int switches = 0;
    auto token = MidiPlayer::OnSwitchPlayer.Subscribe([&] { ++switches; });
    player()->StartRoutine(player()->FadeOut());
    driver.RunSeconds(1.0);
    EXPECT_NEAR(song()->volume, 0.25f, 0.02f);
    EXPECT_TRUE(player()->IsPlaying());
    driver.RunSeconds(1.1);
    EXPECT_FALSE(player()->IsPlaying());
    EXPECT_EQ(switches, 1);
}

TEST_F(PlaybackTest, FreePlayLoopsTheSongAndDrivesNoNotes) {
    OpenLevel(2, 3.0);
    controller()->SetGameMode(GameModes::FreePlay);
    player()->_source->clip = TestClips::Silence(2.0);
    player()->_source->loop = true;
    player()->PlaySimple();
    driver.RunSeconds(5.0);
    EXPECT_TRUE(player()->IsPlaying()) << "past the clip's end the loop goes on";
    EXPECT_TRUE(notes()->drumList.empty());
    EXPECT_EQ(EventsLog::counts().released, 0);
    player()->StopSimple();
    EXPECT_FALSE(player()->IsPlaying());
}

TEST_F(PlaybackTest, TheSongPlaysThroughTheMusicGroupInEveryMode) {
    WriteChart(2, LevelChart(2, 0.25, 210.0));
    OpenLevel(2);
    engine::AudioMixerGroup* music = AudioManager::Instance()->GetAudioMixerGroup(AudioMixerGroupsNames::Music);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(song()->outputAudioMixerGroup, music) << "career: the level's song";
    song()->outputAudioMixerGroup = nullptr;
    player()->InitSimple(Constants::SongNames::OfLevel(2), 2);
    EXPECT_EQ(song()->outputAudioMixerGroup, music) << "free play";
}
