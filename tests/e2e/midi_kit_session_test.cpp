// Whole HARD stages played on a drum kit: a MIDI file rendered from the chart itself (each note's
// General MIDI key at the moment its drum is heard in the song) goes through the MIDI file input,
// the same reading and mapping a live kit's bytes take, and the pads judge it. A drummer on the
// beat is Perfect on every level and the timing results call the hits on time; the same take
// shifted late is still Perfect and read as late by the shift; a calibration moves the judging.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/midi/midi_file_writer.h"
#include "src/devices/device_input.h"
#include "src/devices/gm_drum_map.h"
#include "src/input/ui_drum_button.h"
#include "src/practice/timing_recorder.h"
#include "src/scoring/score_controller.h"
#include "tests/src/stages/venue_fixture.h"

namespace {

constexpr double STAGE1_SECONDS = 120.0;  // the longest first stage, with its lead-in and fade
// 1000 ticks a second: 60 beats per minute at 1000 ticks per quarter note.
constexpr std::uint16_t TICKS_PER_QUARTER = 1000;
constexpr std::uint32_t MICROS_PER_QUARTER = 1000000;

class MidiKitSessionTest : public VenueTest {
protected:
    void SetUp() override {
        VenueTest::SetUp();
        if (!AllContentBuilt()) GTEST_SKIP() << "needs the generated content";
        engine::Random::Seed(7);
    }

    // Stage 1's notes of the loaded chart: every entry before the first marker.
    std::vector<const Drum*> Stage1Notes() {
        std::vector<const Drum*> notes;
        const auto& drums = player()->drumList;
        const int end =
            player()->stageMarkers.size() > 1 ? player()->stageMarkers[1] - 1 : static_cast<int>(drums.size());
        for (int k = 0; k < end && k < static_cast<int>(drums.size()); ++k) {
            if (!drums[static_cast<size_t>(k)]->IsStageMarker()) notes.push_back(drums[static_cast<size_t>(k)].get());
        }
        return notes;
    }

    // A kit's performance of stage 1: each note struck `shift` seconds after its drum sounds.
    std::vector<std::uint8_t> RenderStage1(double shift) {
        engine::midi::MidiFile file;
        file.format = 0;
        file.division = TICKS_PER_QUARTER;
        engine::midi::MidiTrack track;
        track.push_back(engine::midi::MidiEvent::Tempo(0, MICROS_PER_QUARTER));
        for (const Drum* note : Stage1Notes()) {
            const double at = note->EndTime + shift;
            const auto tick = static_cast<std::uint64_t>(std::llround(at * 1000.0));
            const auto key = static_cast<std::uint8_t>(GmDrumMap::DefaultNoteOf(note->DrumNumber));
            track.push_back(engine::midi::MidiEvent::NoteOn(tick, 9, key, 100));
            track.push_back(engine::midi::MidiEvent::NoteOff(tick + 50, 9, key));
        }
        std::stable_sort(track.begin(), track.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
        file.tracks.push_back(track);
        return engine::midi::MidiFileWriter::Write(file);
    }

    struct Outcome {
        int notes = 0;
        int perfect = 0;
        int others = 0;  // Good and Brilliant
        int misses = 0;
        bool won = false;
        int early = 0, late = 0;  // as the timing results call the hits
        double worstFromShiftMs = 0.0;  // the hit read furthest from the shift
    };

    // Plays HARD stage 1 of `level` from the file shifted by `shift`, with the calibration `offsetMs`.
    Outcome Play(double shift, double offsetMs, int level = 1) {
        OpenLevel(level, GameModes::Career, LevelsDifficulty::HARD);
        auto* recorder = engine::GameObject::Create("Timing")->AddComponent<TimingRecorder>();
        recorder->storeHistory = false;
        DeviceInput* input = DeviceInput::Create(false);
        input->settings.SetOffsetMs(DeviceInput::AudioOutputName(), offsetMs);
        input->Apply();
        input->file = std::make_unique<MidiFileInput>();
        std::string error;
        EXPECT_TRUE(input->file->LoadBytes(RenderStage1(shift), error)) << error;
        Outcome outcome;
        outcome.notes = static_cast<int>(Stage1Notes().size());
        StartStage(1);
        outcome.won = RunUntilSummary(STAGE1_SECONDS) && Shown(std::string(NORMAL) + "/Title/Passed");
        const StageObject& record = ScoreController::currentStageObject;
        outcome.perfect = record.PerfectCount;
        outcome.others = record.GoodCount + record.BrilliantCount;
        outcome.misses = ScoreController::misses;
        const TimingHistory::Attempt attempt = TimingRecorder::AttemptOf(recorder->Results());
        outcome.early = attempt.early;
        outcome.late = attempt.late;
        for (const TimingResults::Hit& hit : recorder->Results().Hits())
            outcome.worstFromShiftMs = std::max(outcome.worstFromShiftMs, std::fabs(hit.errorMs - shift * 1000.0));
        return outcome;
    }
};

// Each level's stage 1 struck on the beat, and 40 ms late: Perfect throughout, and the timing
// results read each hit at its shift within 2 ms.
TEST_F(MidiKitSessionTest, ATakeOnTheBeatIsAllPerfectOnEveryLevelAndFortyMillisecondsLateReadsAsSuch) {
    struct Case {
        int level;
        double shift;
    };
    std::vector<Case> cases;
    for (int level = 1; level <= Constants::GameModel::LEVEL_COUNT; ++level) {
        cases.push_back({level, 0.0});
        cases.push_back({level, 0.040});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.shift * 1000.0 << " ms late");
        const Outcome outcome = Play(c.shift, 0.0, c.level);
        EXPECT_GT(outcome.notes, 20);
        EXPECT_TRUE(outcome.won);
        EXPECT_EQ(outcome.perfect, outcome.notes);
        EXPECT_EQ(outcome.others, 0);
        EXPECT_EQ(outcome.misses, 0);
        EXPECT_LE(outcome.worstFromShiftMs, 2.0);
        if (c.shift == 0.0) {
            EXPECT_LE(outcome.early + outcome.late, outcome.notes / 20) << "at most 5 % called early or late";
        } else {
            EXPECT_EQ(outcome.late, outcome.notes);
        }
    }
}

// A drummer who strikes 300 ms early is Brilliant throughout; the matching calibration makes the
// same take Perfect, as it would the drummer's.
TEST_F(MidiKitSessionTest, ACalibrationMovesTheJudgingOfAnEarlyTake) {
    const Outcome uncalibrated = Play(-0.300, 0.0);
    EXPECT_EQ(uncalibrated.perfect, 0);
    EXPECT_EQ(uncalibrated.others, uncalibrated.notes) << "every note Brilliant (0.975 units above its target)";
    const Outcome calibrated = Play(-0.300, -300.0);
    EXPECT_TRUE(calibrated.won);
    EXPECT_EQ(calibrated.perfect, calibrated.notes);
    EXPECT_EQ(calibrated.misses, 0);
}

// The same performance given to the program itself: option, file reading and the whole run.
TEST_F(MidiKitSessionTest, TheProgramPlaysAFileGivenWithInputMidi) {
    const auto program = std::filesystem::path(DRUMFALL_BINARY_DIR) / "drumfall";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "needs the drumfall program";
    OpenGarage(GameModes::Career, LevelsDifficulty::HARD);
    const int notes = static_cast<int>(Stage1Notes().size());
    const auto file = dataDir / "kit.mid";
    const std::vector<std::uint8_t> bytes = RenderStage1(0.0);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const std::string command = program.string() + " --headless --seed 1 --data-dir " + (dataDir / "run").string() +
                                " --level 1 --stage 1 --difficulty hard --input-midi " + file.string() + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    const std::string counts = "left " + std::to_string(notes) + " (" + std::to_string(notes) + " hit)";
    EXPECT_NE(output.find("ended finish"), std::string::npos) << output;
    EXPECT_NE(output.find(counts), std::string::npos) << output;
    EXPECT_NE(output.find("misses 0"), std::string::npos) << output;
}

}  // namespace
