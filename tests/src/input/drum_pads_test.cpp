// The drum pads in a running stage: the time windows of the judging, the two sound paths of a tap,
// taps on empty pads in each mode, unused lanes, the auto-player pad, and keyboard play.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/screen.h"
#include "src/chart/notes_controller.h"
#include "src/chart/stage_timing.h"
#include "src/input/ui_computer_button.h"
#include "src/input/ui_kick_button.h"
#include "src/persistence/player_game_state.h"
#include "src/screens/end_game_popup.h"
#include "src/scoring/bonuses_controller.h"
#include "src/scoring/score_controller.h"
#include "tests/src/input/pad_fixture.h"

namespace {

constexpr int SNARE = 1;
constexpr int SNARE_KEY = 37;
constexpr double DUE = 10.0;  // the first note's EndTime
// When the note reaches its target by the chart clock (the picture leads the clock by 0.15 s).
// The chart clock at which it lands, as its drum is heard: one block of the null device later.
constexpr double REACH = DUE + static_cast<double>(engine::DEFAULT_BLOCK_FRAMES) / engine::SAMPLE_RATE;

// The stage tests share one path: OpenWithNotes takes the chart's keys, StartStage begins play,
// RunUntilClock advances to a chart time and a tap follows. The outcome is read from the pad's
// hitController and QueuedNotes and from the static ScoreController counters. The static offsets
// and settings outlive a stage, so a test that changes them has to put them back.
class DrumPadsTest : public PadTest {};

TEST_F(DrumPadsTest, TheJudgementOfATapFollowsItsTimeAroundTheNotesArrival) {
    // Measured from the moment the note reaches its target; the borders are 2/13, 4/13 and 8/13 s.
    struct Case {
        // Seconds from REACH, negative for an early tap. The borders are about 0.154, 0.308 and
        // 0.615 s, so -0.12 is Perfect, -0.20 Brilliant, -0.57 Good and -0.66 a Miss. The values
        // keep more than a frame's distance from the next nearer border, because the tap lands on
        // a frame at or after the requested time.
        double offset;
        HitKind kind;
    };
    const Case cases[] = {
        {+0.10, HitKind::Perfect},   {-0.05, HitKind::Perfect},   {-0.12, HitKind::Perfect},
        {-0.20, HitKind::Brilliant}, {-0.27, HitKind::Brilliant}, {-0.35, HitKind::Good},
        {-0.57, HitKind::Good},      {-0.66, HitKind::Miss},      {-1.20, HitKind::Miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap " << c.offset << " s from the arrival");
        OpenWithNotes({SNARE_KEY});
        StartStage(5);
        ASSERT_TRUE(RunUntilClock(REACH + c.offset));
        KeyTap(SNARE);
        EXPECT_EQ(Pad(SNARE)->hitController->hitKind, c.kind);
        // The expected count is 0 or 1 in each case, not a running sum: opening and starting a
        // stage has to reset the counters.
        EXPECT_EQ(ScoreController::misses, c.kind == HitKind::Miss ? 1 : 0);
        EXPECT_EQ(Pad(SNARE)->QueuedNotes().size(), c.kind == HitKind::Miss ? 1u : 0u)
            << "an early miss leaves the note judgeable";
    }
}

// One note can cost two misses. The early tap counts the first and breaks the combo but leaves the
// note queued; a later hit keeps the count at 1, while letting the note go by raises it to 2.
TEST_F(DrumPadsTest, AnEarlyMissLeavesTheNoteToBeHitOrMissedAgain) {
    for (bool hitLater : {true, false}) {
        SCOPED_TRACE(hitLater ? "hit later" : "never hit");
        OpenWithNotes({SNARE_KEY});
        StartStage(5);
        ASSERT_TRUE(RunUntilClock(REACH - 1.0));
        KeyTap(SNARE);
        EXPECT_EQ(ScoreController::misses, 1);
        EXPECT_EQ(ScoreController::combo, 0);
        if (hitLater) {
            ASSERT_TRUE(RunUntilClock(REACH));
            KeyTap(SNARE);
            EXPECT_EQ(Pad(SNARE)->hitController->hitKind, HitKind::Perfect);
        }
        // The note leaves play at DUE, so 0.2 s later its own miss, if there is one, has been
        // counted.
        ASSERT_TRUE(RunUntilClock(DUE + 0.2));
        EXPECT_EQ(ScoreController::misses, hitLater ? 1 : 2) << "an unhit note counts its own miss when it leaves";
    }
}

// A precise hit before its drum is due lets the note's own sound through, on its frame; a Good one,
// and a precise one after the drum began (the note's sound would be heard from its middle), play
// the pad's sample at once and from its start.
TEST_F(DrumPadsTest, APreciseHitIsHeardThroughItsScheduledSoundAndAGoodOrLateOneThroughTheNativeSample) {
    struct Case {
        double offset;  // from the landing
        HitKind kind;
        bool native;
    };
    const Case cases[] = {
        {-0.05, HitKind::Perfect, false},
        {-0.22, HitKind::Brilliant, false},
        {-0.45, HitKind::Good, true},
        {0.06, HitKind::Perfect, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << HitKindName(c.kind) << " at " << c.offset);
        OpenWithNotes({SNARE_KEY});
        StartStage(5);
        ASSERT_TRUE(RunUntilClock(REACH + c.offset));
        audio->ClearCapture();
        const int64_t tapFrame = audio->renderedFrames();
        driver.KeyDown(PadKeys::DEFAULT_KEYS[SNARE]);
        driver.Step();
        ASSERT_EQ(Pad(SNARE)->hitController->hitKind, c.kind);
        EXPECT_EQ(NativeVoices(), c.native ? 1 : 0);
        driver.KeyUp(PadKeys::DEFAULT_KEYS[SNARE]);
        ASSERT_TRUE(RunUntilClock(REACH + std::max(c.offset, 0.0) + 0.1));

        const int64_t due = DueFrame(DUE);
        if (c.native) {
            // The sample starts with the first block after the frame of the tap, at its full level.
            const int64_t onset = Onset(tapFrame, tapFrame + RATE / 60 + audio->blockFrames() + 1);
            EXPECT_GE(onset, tapFrame);
            EXPECT_NEAR(audio->CapturedSample(onset, 0), NATIVE_LEVEL, 0.01f);
            const int64_t quietUntil = c.offset < 0.0 ? due + 1000 : tapFrame;
            EXPECT_EQ(Onset(due - 100, quietUntil), -1) << "the scheduled sound stays muted";
        } else {
            EXPECT_EQ(Onset(tapFrame, due + 1000), due) << "nothing before the note's own sound at its EndTime";
        }
    }
}

// The hit has already taken the note out of judging when the pause stops its sound. Resuming must
// therefore remember the hit: scheduling the sound again as if the note were still waiting would
// leave it silent.
TEST_F(DrumPadsTest, ANoteHitPreciselyBeforeAPauseIsStillHeardAfterIt) {
    OpenWithNotes({SNARE_KEY});
    StartStage(5);
    ASSERT_TRUE(RunUntilClock(REACH - 0.05));
    KeyTap(SNARE);
    ASSERT_EQ(Pad(SNARE)->hitController->hitKind, HitKind::Perfect);
    controller()->PauseGame();  // stops every note sound; they are scheduled again on resume
    driver.Step(30);
    controller()->UnPauseGame();
    // Cleared after the resume, so sound from before the pause cannot satisfy the peak check.
    audio->ClearCapture();
    ASSERT_TRUE(RunUntilClock(DUE + 0.1));
    float peak = 0.0f;
    for (float sample : audio->capture()) peak = std::max(peak, sample);
    EXPECT_GT(peak, 0.9f) << "the note's own sound, not muted again by the rescheduling";
}

TEST_F(DrumPadsTest, ATapOnAnEmptyPadDependsOnTheMode) {
    struct Case {
        GameModes mode;
        bool sample;
        bool miss;
    };
    const Case cases[] = {
        {GameModes::Career, true, true},
        {GameModes::FreePlay, true, false},
        {GameModes::Demo, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        OpenWithNotes({SNARE_KEY});
        // Demo is started as Demo; the other two cases start as Career and get their mode from
        // SetGameMode once the stage runs.
        StartStage(5, c.mode == GameModes::Demo ? GameModes::Demo : GameModes::Career);
        controller()->SetGameMode(c.mode);
        // A combo of 1 makes the break visible: a counted miss brings it to 0, while the other
        // modes leave it at 1.
        ScoreController::Combo(1);
        // A time far in the past, so a positive value after the tap can only come from a boo
        // requested by that tap.
        controller()->lastBooSoundPlay = -100.0;
        driver.Step();
        ASSERT_TRUE(Pad(SNARE)->QueuedNotes().empty()) << "the snare's note is not released yet";
        const int voices = NativeVoices();  // the last case's sample may still sound
        driver.KeyDown(PadKeys::DEFAULT_KEYS[SNARE]);
        driver.Step();
        EXPECT_EQ(NativeVoices() - voices, c.sample ? 1 : 0);
        EXPECT_EQ(ScoreController::misses, c.miss ? 1 : 0);
        EXPECT_EQ(ScoreController::combo, c.miss ? 0 : 1);
        EXPECT_EQ(controller()->lastBooSoundPlay > 0.0, c.miss) << "a boo is asked for";
        EXPECT_EQ(Pad(SNARE)->hitController->Miss()->activeSelf(), c.miss);
        driver.KeyUp(PadKeys::DEFAULT_KEYS[SNARE]);
        driver.Step();
    }
}

TEST_F(DrumPadsTest, TapsAfterTheLastNoteOnlySoundAndCannotLoseAWonStage) {
    OpenWithNotes({SNARE_KEY});
    StartStage(5);
    // The note leaves play at DUE and its fade ends 0.5 s after it began: the finish has begun.
    RunUntilClock(DUE + 0.5);
    // One tap for each miss the stage allows: if these taps counted, they would reach the limit
    // even without the miss already on the books.
    const int limit = Constants::GameModel::GetDiffMisses();
    ASSERT_EQ(ScoreController::misses, 1) << "the one note went by unhit";
    const int failedBefore = PlayerGameState::Instance()->failedStagesCount;
    for (int k = 0; k < limit; ++k) {
        // Each tap's sample is counted on its own: the last one has ended first.
        for (int wait = 0; wait < 30 && NativeVoices() > 0; ++wait) driver.Step();
        const int voices = NativeVoices();
        driver.KeyDown(PadKeys::DEFAULT_KEYS[SNARE]);
        driver.Step();
        EXPECT_EQ(NativeVoices() - voices, 1) << "the tap still sounds";
        driver.KeyUp(PadKeys::DEFAULT_KEYS[SNARE]);
        driver.Step();
    }
    EXPECT_EQ(ScoreController::misses, 1);
    // Gives the finish that is already under way time to complete before the result is read.
    driver.RunSeconds(2.5);
    EXPECT_EQ(controller()->EndGameState(), EndGameStates::WIN);
    EXPECT_EQ(PlayerGameState::Instance()->failedStagesCount, failedBefore);
}

TEST_F(DrumPadsTest, EveryTapsSampleSoundsOneBlockAfterTheTapWasMade) {
    enum class Source { Key, Touch, DeviceWithItsOwnTime };
    struct Case {
        const char* name;
        Source source;
        int framesBefore;  // steps before the tap, so taps meet the block clock at many phases
    };
    const Case cases[] = {
        {"a key", Source::Key, 1},          {"a key, another phase", Source::Key, 3},
        {"a touch", Source::Touch, 2},      {"a touch, another phase", Source::Touch, 5},
        {"a device", Source::DeviceWithItsOwnTime, 1},
    };
    OpenWithNotes({SNARE_KEY});
    StartStage(5);
    controller()->SetGameMode(GameModes::FreePlay);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Step(c.framesBefore + 10);  // the last case's sample has ended
        audio->ClearCapture();
        int64_t madeAt = engine::Input::ClockFrame();
        if (c.source == Source::Key) {
            driver.KeyDown(PadKeys::DEFAULT_KEYS[SNARE]);
            driver.Step();
            driver.KeyUp(PadKeys::DEFAULT_KEYS[SNARE]);
        } else if (c.source == Source::Touch) {
            TouchTap(SNARE);
        } else {
            // A kit that stamped its hit a moment before the game saw it, as early as the blocks
            // already mixed allow.
            madeAt = audio->renderedFrames() - audio->blockFrames() + 40;
            Tap tap;
            tap.pad = SNARE;
            tap.moment = engine::FramesToSeconds(madeAt);
            tap.source = TapSource::Kit;
            Pad(SNARE)->PressButton(tap);
        }
        driver.Step(3);
        EXPECT_EQ(Onset(madeAt, audio->renderedFrames()), madeAt + audio->blockFrames());
    }
}

// A hit removes the note from the queue at once, but its object travels on until DUE. If the end
// of the travel then took off the front of the queue without checking which note it was, it would
// remove the second one, which nobody has judged yet.
TEST_F(DrumPadsTest, ANoteTakenOffByATapIsNotTakenOffAgainAtTheEndOfItsTravel) {
    OpenWithNotes({SNARE_KEY, SNARE_KEY}, 0.25);
    StartStage(5);
    ASSERT_TRUE(RunUntilClock(REACH - 0.02));
    ASSERT_EQ(Pad(SNARE)->QueuedNotes().size(), 2u);
    // Kept so that the note left at the end can be identified, since a queue size of 1 alone would
    // not tell the two apart.
    NoteObject* second = Pad(SNARE)->QueuedNotes().back();
    KeyTap(SNARE);
    ASSERT_EQ(Pad(SNARE)->QueuedNotes().size(), 1u) << "the hit note is no longer to be judged";
    ASSERT_TRUE(RunUntilClock(DUE + 0.05));  // the first note has left play
    ASSERT_EQ(Pad(SNARE)->QueuedNotes().size(), 1u);
    EXPECT_EQ(Pad(SNARE)->QueuedNotes().front(), second) << "the second note is still there to be judged";
    EXPECT_EQ(ScoreController::misses, 0) << "the hit note leaving play is no miss";
}

TEST_F(DrumPadsTest, ALaneTheChartNeverUsesIsGreyUntouchableAndWithoutTarget) {
    OpenWithNotes({SNARE_KEY});
    StartStage(5);
    UIDrumButton* tom = Pad(3);
    EXPECT_FALSE(tom->Collider()->enabled());
    EXPECT_EQ(tom->Sprite()->color, UIDrumButton::DEACTIVE_COLOR);
    EXPECT_FALSE(tom->TargetObject()->activeSelf());
    EXPECT_TRUE(Pad(SNARE)->Collider()->enabled());
    EXPECT_TRUE(Pad(SNARE)->TargetObject()->activeSelf());

    // Neither its key nor a touch reaches it.
    KeyTap(3);
    TouchTap(3);
    // The log counts taps that reached a pad, so zero shows that both the key and the touch were
    // stopped before any judging.
    EXPECT_EQ(EventsLog::counts().taps, 0);
    EXPECT_EQ(ScoreController::misses, 0);
}

TEST_F(DrumPadsTest, TheAutoPlayerNeverPicksTheComputerPadOrAnUnusedLane) {
    // Lanes in use: kick, hi-hat and the computer pad.
    OpenWithNotes({36, 38, 47, 36, 38, 47});
    for (int draw = 0; draw < 40; ++draw) {
        BonusesController::currentBonus = BonusesKind::AutoPlayer;
        BonusesController::ChooseBonus();
        StartStage(5);
        ASSERT_TRUE(controller()->ActiveAutoPlayer);
        int chosen = -1;
        for (int pad = 0; pad < PAD_COUNT; ++pad) {
            if (Pad(pad)->AutoPlayer) {
                EXPECT_EQ(chosen, -1) << "one pad only";
                chosen = pad;
            }
        }
        EXPECT_TRUE(chosen == 0 || chosen == 2) << "chose pad " << chosen;
        EXPECT_FALSE(Pad(chosen)->Collider()->enabled());
        EXPECT_EQ(Pad(chosen)->Sprite()->color, UIDrumButton::AUTOPLAYER_COLOR);
    }
    EndGamePopup::OnGameEnd.Invoke();
    for (int pad : {0, 2}) {
        EXPECT_FALSE(Pad(pad)->AutoPlayer);
        EXPECT_TRUE(Pad(pad)->Collider()->enabled());
    }
    BonusesController::ResetBonuses();
}

TEST_F(DrumPadsTest, KeysAndTouchesReachThePadsAsTapsSeveralAtOnce) {
    OpenWithNotes({36, 37, 38, 44, 48, 47});  // every lane in use
    StartStage(5, GameModes::Career);
    controller()->SetGameMode(GameModes::FreePlay);  // taps only sound
    driver.Step();
    // Three keys down in one frame, a finger and the mouse on two more pads.
    for (int pad : {0, 1, 5}) driver.KeyDown(PadKeys::DEFAULT_KEYS[pad]);
    const glm::vec2 hiHat = PadPixel(2), crash = PadPixel(4);
    driver.PointerDown(3, hiHat.x, hiHat.y);
    driver.PointerDown(0, crash.x, crash.y);
    driver.Step();
    // Three keys, one finger and the mouse make five taps from a single frame; handling one event
    // per frame or per device would lose some of them.
    EXPECT_EQ(EventsLog::counts().taps, 5);
    EXPECT_EQ(NativeVoices(), 5);
    // Held keys do not repeat; a release is no tap, and the next press is.
    driver.Step(5);
    for (int pad : {0, 1, 5}) driver.KeyUp(PadKeys::DEFAULT_KEYS[pad]);
    driver.PointerUp(3, hiHat.x, hiHat.y);
    driver.PointerUp(0, crash.x, crash.y);
    driver.Step();
    EXPECT_EQ(EventsLog::counts().taps, 5);
    KeyTap(1);
    EXPECT_EQ(EventsLog::counts().taps, 6);
}

// A kit of the given reference width (the "tmpSprite") whose kick pedal hangs at `pedalY`.
DrumsGUIManager* MakeKit(float referenceWidth, float pedalY) {
    auto box = engine::Sprite::FromSvgText(
        "box",
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='100' height='100'/></svg>");
    // The kit is built inside one batch that closes after the manager has been added to the root,
    // so the reference sprite, the pedal and the hit controller are in place by then.
    engine::World::BeginBatch();
    engine::GameObject* kit = engine::GameObject::Create("DrumsGUI");
    auto* reference = engine::GameObject::Create("tmpSprite", kit)->AddComponent<engine::SpriteRenderer>();
    reference->sprite = box;
    reference->size = {referenceWidth, 1.0f};
    engine::GameObject* kick = engine::GameObject::Create("Drum_Kick", kit);
    engine::GameObject* pedal = engine::GameObject::Create("Pedal", kick);
    // Two nested objects share the name Pedal; the sprite sits on the inner one, reached as
    // Drum_Kick/Pedal/Pedal.
    engine::GameObject* pedalSprite = engine::GameObject::Create("Pedal", pedal);
    pedalSprite->transform.localPosition = {0.0f, pedalY, 0.0f};
    auto* pedalRenderer = pedalSprite->AddComponent<engine::SpriteRenderer>();
    pedalRenderer->sprite = box;
    pedalRenderer->size = {1.0f, 1.0f};
    engine::GameObject::Create("HitController", kick)->AddComponent<HitController>();
    kick->AddComponent<UIKickButton>();
    auto* drums = kit->AddComponent<DrumsGUIManager>();
    engine::World::EndBatch();
    return drums;
}

TEST_F(DrumPadsTest, AKitWiderThanTheViewIsShrunkToItAndLoweredOntoTheBottomEdge) {
    // The default view is 10 units high and 17.78 wide.
    const float visible = 10.0f * 1280.0f / 720.0f;
    DrumsGUIManager* fits = MakeKit(12.0f, -3.0f);
    EXPECT_EQ(fits->transform()->localScale, glm::vec3(1.0f));
    EXPECT_EQ(fits->transform()->localPosition, glm::vec3(0.0f)) << "a kit that fits keeps its layout";
    engine::World::DestroyImmediate(fits->gameObject());

    DrumsGUIManager* wide = MakeKit(25.0f, -2.0f);
    // 17.78 / 25 gives a scale of 0.711. The pedal's centre moves from -2 to -1.42 and its lower
    // edge to -1.78. From there 32 steps of 0.1 bring the edge to -4.98, the first value at or
    // below -4.95.
    const float scale = visible / 25.0f;
    EXPECT_NEAR(wide->transform()->localScale.x, scale, 1e-5);
    EXPECT_NEAR(wide->transform()->localScale.y, scale, 1e-5);
    EXPECT_EQ(wide->transform()->localScale.z, 1.0f);
    const engine::Bounds pedal =
        wide->gameObject()->Find("Drum_Kick/Pedal/Pedal")->GetComponent<engine::SpriteRenderer>()->bounds();
    const float bottom = pedal.center.y - pedal.size.y * 0.5f;
    EXPECT_LE(bottom, -5.0f + 0.05f);
    EXPECT_GT(bottom, -5.0f + 0.05f - 0.1f) << "lowered in 0.1 steps, no further than needed";
    // The kit goes down by about 3.2 units and the judgement text is its descendant, so its height
    // of 1 has to be set in world space after the lowering.
    EXPECT_NEAR(wide->drumKick->hitController->transform()->position().y, 1.0f, 1e-5)
        << "the judgement text stays at its height";
}

TEST_F(DrumPadsTest, AVibrationsChangeReachesEveryPadBeforeItsNextTap) {
    OpenWithNotes({SNARE_KEY});
    StartStage(5);
    controller()->SetGameMode(GameModes::FreePlay);
    const int before = UIDrumButton::vibrations;
    KeyTap(SNARE);
    EXPECT_EQ(UIDrumButton::vibrations, before);
    manager()->settings.SetValue(SettingsValuesNames::Vibrations, true);
    for (int pad = 0; pad < PAD_COUNT; ++pad) EXPECT_TRUE(Pad(pad)->VibtareOn());
    KeyTap(SNARE);
    EXPECT_EQ(UIDrumButton::vibrations, before + 1);
    manager()->settings.SetValue(SettingsValuesNames::Vibrations, false);
}

}  // namespace

TEST_F(DrumPadsTest, AVisualOffsetMovesOnlyTheDrawingNeverTheJudging) {
    struct Case {
        double offset;  // seconds before the note reaches its target
        HitKind kind;
    };
    const Case cases[] = {{-0.05, HitKind::Perfect}, {-0.22, HitKind::Brilliant}, {-0.45, HitKind::Good}};
    for (const Case& c : cases) {
        SCOPED_TRACE(HitKindName(c.kind));
        float drawn[2] = {};
        for (int withOffset = 0; withOffset < 2; ++withOffset) {
            OpenWithNotes({SNARE_KEY});
            StartStage(5);
            engine::FindObjectOfType<NotesController>()->timing.visualOffset = withOffset ? 0.1 : 0.0;
            ASSERT_TRUE(RunUntilClock(REACH + c.offset));
            drawn[withOffset] = Pad(SNARE)->QueuedNotes().at(0)->transform()->position().y;
            driver.KeyDown(PadKeys::DEFAULT_KEYS[SNARE]);
            driver.Step();
            EXPECT_EQ(Pad(SNARE)->hitController->hitKind, c.kind) << "judged as without the offset";
            driver.KeyUp(PadKeys::DEFAULT_KEYS[SNARE]);
            ASSERT_TRUE(RunUntilClock(DUE + 0.1));
        }
        // A note falls 6.5 units in 2 s: a tenth of a second behind is 0.325 units higher.
        EXPECT_NEAR(drawn[1] - drawn[0], 0.325f, 0.01f);
    }
}

TEST_F(DrumPadsTest, ANoteWaitsAsLongAsTheCalibratedInputOffsetForALateTap) {
    // 0.17 s after the note reaches its target it has normally left play (0.145 s); a player whose
    // taps come 0.04 s late by calibration still hits it then, and Perfect.
    struct Case {
        double inputOffset;
        bool found;
    };
    for (const Case c : {Case{0.0, false}, Case{0.04, true}}) {
        SCOPED_TRACE(c.inputOffset);
        OpenWithNotes({SNARE_KEY});
        StartStage(5);
        engine::FindObjectOfType<NotesController>()->timing = StageTiming::ForOutput(c.inputOffset);
        ASSERT_TRUE(RunUntilClock(REACH + 0.17));
        EXPECT_EQ(Pad(SNARE)->QueuedNotes().size(), c.found ? 1u : 0u);
        driver.KeyDown(PadKeys::DEFAULT_KEYS[SNARE]);
        driver.Step();
        driver.KeyUp(PadKeys::DEFAULT_KEYS[SNARE]);
        if (c.found) {
            EXPECT_EQ(Pad(SNARE)->hitController->hitKind, HitKind::Perfect);
        }
        ASSERT_TRUE(RunUntilClock(DUE + 0.2));
        EXPECT_EQ(ScoreController::misses, c.found ? 0 : 2) << "the note's own miss, and the empty pad's";
    }
}
