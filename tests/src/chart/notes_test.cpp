// The notes in flight: their fall, the miss of an unhit note, the auto-player and demo notes, the
// end of the stage after the last fade, the clear-up, and the note pool.
#include "engine/audio/audio_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "src/chart/note_object.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/ui_drum_button.h"
#include "tests/src/chart/level_fixture.h"

namespace {

// A pad that counts its press behaviour.
class CountingDrumButton : public UIDrumButton {
public:
    void ButtonPressBehavior() override { ++presses; }
    int presses = 0;
};

class NotesTest : public LevelTest {
protected:
    // Level 1 with three notes on pads 1, 2 and 3, due at 10.5, 11.5 and 12.5 s, and a closing entry.
    void OpenSmallLevel() {
        ChartMaker chart;
        chart.Note(9.0, 37, 9.1).Note(10.0, 38, 10.1).Note(11.0, 44, 11.1).Note(13.0, 36, 13.1);
        WriteChart(1, chart);
        OpenLevel(1, 30.0, [](engine::GameObject& pad) { return pad.AddComponent<CountingDrumButton>(); });
    }
    UIDrumButton* Pad(int index) { return engine::FindObjectOfType<DrumsGUIManager>()->DrumsList()[index]; }
    int Presses(int index) { return static_cast<CountingDrumButton*>(Pad(index))->presses; }
    // The first note in flight of an entry, or null.
    NoteObject* NoteOf(int index) {
        for (size_t k = 0; k < notes()->drumList.size(); ++k) {
            if (notes()->drumList[k]->QueueNumber == index) return notes()->noteList[k];
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(NotesTest, ANoteFallsFromAboveItsTargetAndRestsOnIt) {
    OpenSmallLevel();
    StartStage(5, GameModes::Demo);
    RunUntilClock(ReleaseTime(0));
    NoteObject* note = NoteOf(0);
    ASSERT_NE(note, nullptr);
    const glm::vec3 target = Pad(1)->TargetObject()->transform.position();
    EXPECT_FLOAT_EQ(note->transform()->position().y, target.y + NoteObject::startYPosition);
    EXPECT_FLOAT_EQ(note->transform()->position().x, target.x);
    EXPECT_EQ(Pad(1)->QueuedNotes().size(), 1u);
    // 6.5 units in 2 s, landing as the drum is heard.
    RunUntilClock(Landing(0) - 1.0);
    EXPECT_NEAR(note->transform()->position().y, target.y + 3.25f, 0.1f);
    RunUntilClock(Landing(0) + 0.05);
    EXPECT_FLOAT_EQ(note->transform()->position().y, target.y) << "on the target from its landing on";
}

TEST_F(NotesTest, AnUnhitNoteCountsOneMissAtItsEndTimeAndAsksForABoo) {
    OpenSmallLevel();
    StartStage(5);
    RunUntilClock(Leaving(0) - 0.02);
    ASSERT_EQ(ScoreController::misses, 0);
    double missFrameClock = 0.0;  // the DSP time the game reads during the frame of the miss
    while (player()->tmpTime < Leaving(0)) {
        EXPECT_EQ(ScoreController::misses, 0);
        missFrameClock = engine::AudioSettings::dspTime();  // the frame renders its audio only at its end
        driver.Step();
    }
    EXPECT_EQ(ScoreController::misses, 1);
    EXPECT_EQ(ScoreController::score, -25);
    EXPECT_EQ(Pad(1)->QueuedNotes().size(), 0u);
    // More than 7 s have passed since the start: the boo was played in the frame of the miss and
    // that frame's time kept.
    EXPECT_NEAR(controller()->lastBooSoundPlay, missFrameClock, 1e-9);
    RunUntilClock(Leaving(0) + 0.5);
    EXPECT_EQ(ScoreController::misses, 1) << "a note is counted once";
}

TEST_F(NotesTest, AnAutoPlayerNoteScoresPerfectAndItsScheduledSoundIsHeard) {
    OpenSmallLevel();
    StartStage(5);
    Pad(1)->AutoPlayer = true;
    RunUntilClock(entry(0).EndTime - 0.5);
    NoteObject* note = NoteOf(0);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->source, nullptr);
    // Its sound renders before the note is seen to land, so it is scheduled to be heard.
    EXPECT_FALSE(note->source->mute) << "scheduled to sound";
    RunUntilClock(Leaving(0));
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_EQ(ScoreController::currentStageObject.PerfectCount, 1);
    EXPECT_EQ(ScoreController::score, 3);
    EXPECT_TRUE(note->playSound);
}

TEST_F(NotesTest, DemoNotesScoreNothingAndPressTheirPadTwice) {
    OpenSmallLevel();
    StartStage(5, GameModes::Demo);
    RunUntilClock(Leaving(2) + 0.1);
    EXPECT_EQ(ScoreController::misses, 0);
    EXPECT_EQ(ScoreController::score, 0);
    for (int pad = 1; pad <= 3; ++pad) EXPECT_EQ(Presses(pad), 2) << "pad " << pad;
}

TEST_F(NotesTest, ANoteHitDuringItsFadeIsNotMissed) {
    OpenSmallLevel();
    StartStage(5);
    RunUntilClock(Landing(0) + 0.05);
    NoteObject* note = NoteOf(0);
    ASSERT_TRUE(note && note->isHide);
    note->AfterClick();
    RunUntilClock(Leaving(0) + 0.1);
    EXPECT_EQ(ScoreController::misses, 0);
}

TEST_F(NotesTest, TheStageFinishesWhenTheLastNotesFadeHasEnded) {
    OpenSmallLevel();
    int finished = 0;
    int ended = 0;
    auto onLast = NoteObject::OnLastNote.Subscribe([&] { ++finished; });
    auto onEnd = GameController::OnGameEnded.Subscribe([&] { ++ended; });
    StartStage(5, GameModes::Demo);
    const double fadeStart = Landing(2);
    RunUntilClock(fadeStart + 0.45);
    EXPECT_EQ(finished, 0);
    RunUntilClock(fadeStart + 0.55);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(EventsLog::counts().finishes, 1);
    EXPECT_EQ(ended, 0) << "EndGame follows the 2 s fade-out";
    driver.RunSeconds(2.1);
    EXPECT_EQ(ended, 1);
}

TEST_F(NotesTest, ALostStageNeverFinishes) {
    OpenSmallLevel();
    int finished = 0;
    auto onLast = NoteObject::OnLastNote.Subscribe([&] { ++finished; });
    StartStage(5);
    ScoreController::bonusMisses = -4;  // the first miss is the limit one
    RunUntilClock(Leaving(0));
    EXPECT_EQ(EventsLog::counts().gameOvers, 1);
    EXPECT_TRUE(notes()->drumList.empty());
    driver.RunSeconds(5.0);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(EventsLog::counts().finishes, 0);
}

TEST_F(NotesTest, ResetEmptiesQueuesAndListsButLeavesTheNotesOnScreenUntilRecycled) {
    OpenSmallLevel();
    StartStage(5, GameModes::Demo);
    RunUntilClock(ReleaseTime(1) + 0.01);
    ASSERT_EQ(notes()->noteList.size(), 2u);
    std::vector<NoteObject*> inFlight = notes()->noteList;
    notes()->Reset();
    EXPECT_TRUE(notes()->drumList.empty());
    EXPECT_TRUE(notes()->noteList.empty());
    for (int pad = 0; pad < 6; ++pad) EXPECT_TRUE(Pad(pad)->QueuedNotes().empty());
    for (NoteObject* note : inFlight) EXPECT_TRUE(note->gameObject()->activeSelf());
    ObjectPooler::Pooler->RecycleAll();
    for (NoteObject* note : inFlight) EXPECT_FALSE(note->gameObject()->activeSelf());
    EXPECT_EQ(engine::Log::Count("RecycleAll count: 2"), 1);
}

TEST_F(NotesTest, TheLimitMissAmongNotesLeavingTogetherLosesTheStageOnceTheUpdateIsOver) {
    // Two notes due at the same moment on two pads, neither hit, one miss short of the limit.
    ChartMaker chart;
    chart.Note(9.0, 37, 9.1).Note(9.0, 38, 9.1).Note(11.0, 36, 11.1);
    WriteChart(1, chart);
    OpenLevel(1, 30.0);
    StartStage(5);
    ScoreController::misses = Constants::GameModel::GetDiffMisses() - 1;
    RunUntilClock(Leaving(1));
    EXPECT_EQ(controller()->EndGameState(), EndGameStates::LOOSE);
    EXPECT_EQ(EventsLog::counts().gameOvers, 1);
    EXPECT_TRUE(notes()->drumList.empty()) << "both notes left play in that update";
    EXPECT_EQ(ScoreController::misses, Constants::GameModel::GetDiffMisses()) << "none counted past the limit";
}

TEST_F(NotesTest, ThePoolGrowsWhenAllowedAndHandsOutTheLastRecycledFirst) {
    OpenSmallLevel();
    ObjectPooler* pool = ObjectPooler::Pooler.Get();
    ASSERT_EQ(pool->pooledCount, 15);
    std::vector<engine::GameObject*> out;
    for (int k = 0; k < 20; ++k) out.push_back(pool->SpawnObject());
    EXPECT_EQ(pool->spawnedCount, 20);
    EXPECT_EQ(pool->pooledCount, 0);
    std::sort(out.begin(), out.end());
    EXPECT_EQ(std::unique(out.begin(), out.end()), out.end()) << "every note keeps its own object";

    pool->Recycle(out[3]);
    EXPECT_EQ(pool->SpawnObject(), out[3]);
    pool->canGrow = false;
    EXPECT_EQ(pool->SpawnObject(), nullptr);
    EXPECT_EQ(pool->spawnedCount, 20);
}
