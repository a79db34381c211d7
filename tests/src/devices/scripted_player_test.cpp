// The scripted player plays a whole stage by striking the pads, and the events log records its
// taps and every judgement.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "src/devices/scripted_player.h"
#include "src/scoring/score_controller.h"
#include "tests/src/input/pad_fixture.h"

namespace {

class ScriptedPlayerTest : public PadTest {
protected:
    // Twelve notes over the six pads, two of them 0.25 s apart on one pad.
    void OpenChart() {
        ChartMaker chart;
        const int keys[] = {36, 37, 38, 44, 48, 47, 36, 37, 37, 38, 44, 48};
        const double on[] = {8.0, 8.5, 9.0, 9.5, 10.0, 10.5, 11.0, 11.5, 11.75, 12.5, 13.0, 13.5};
        for (int k = 0; k < 12; ++k) chart.Note(on[k], keys[k], on[k] + 0.1);
        chart.Note(16.0, 36, 16.1);
        WriteChart(1, chart);
        OpenLevel(1, 30.0);
    }
    std::vector<std::string> Lines(const std::string& event) {
        std::ifstream in(logFile);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) found.push_back(line);
        }
        return found;
    }
    std::map<std::string, int> Kinds() {
        std::map<std::string, int> kinds;
        for (const std::string& line : Lines("judge")) {
            const size_t at = line.find("\"kind\":\"") + 8;
            ++kinds[line.substr(at, line.find('"', at) - at)];
        }
        return kinds;
    }
    void TearDown() override {
        EventsLog::Close();
        PadTest::TearDown();
    }

    std::string logFile;
};

TEST_F(ScriptedPlayerTest, EachModePlaysTheStageAsItsNameSays) {
    struct Case {
        ScriptedPlayer::Mode mode;
        int taps;
        const char* kind;
        int judged;
        int misses;
    };
    const Case cases[] = {
        {ScriptedPlayer::Mode::Perfect, 12, "Perfect", 12, 0},
        {ScriptedPlayer::Mode::Good, 12, "Good", 12, 0},
        {ScriptedPlayer::Mode::Idle, 0, "Miss", 5, 5},  // lost at the fifth miss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        logFile = (dataDir / (std::string(c.kind) + ".jsonl")).string();
        ASSERT_TRUE(EventsLog::Open(logFile));
        OpenChart();
        ScriptedPlayer* scripted = ScriptedPlayer::Create(c.mode);
        StartStage(5);
        RunUntilClock(20.0, 60 * 40);
        EventsLog::Close();
        EXPECT_EQ(scripted->taps, c.taps);
        EXPECT_EQ(static_cast<int>(Lines("tap").size()), c.taps);
        EXPECT_EQ(Kinds(), (std::map<std::string, int>{{c.kind, c.judged}}));
        EXPECT_EQ(ScoreController::misses, c.misses);
        engine::World::DestroyImmediate(scripted->gameObject());
    }
}

TEST_F(ScriptedPlayerTest, TheLogNamesThePadTheNoteAndTheBookkeepingOfEveryJudgement) {
    logFile = (dataDir / "events.jsonl").string();
    ASSERT_TRUE(EventsLog::Open(logFile));
    OpenChart();
    StartStage(5);
    ASSERT_TRUE(RunUntilClock(7.0));
    KeyTap(2);  // the hi-hat: nothing in flight anywhere yet, a miss without a note
    ASSERT_TRUE(RunUntilClock(notes()->timing.Landing(entry(0)) + 0.05));
    KeyTap(0);  // the kick's note, resting on its target
    EventsLog::Close();
    const auto taps = Lines("tap");
    const auto judged = Lines("judge");
    ASSERT_EQ(taps.size(), 2u);
    ASSERT_EQ(judged.size(), 2u);
    EXPECT_NE(taps[0].find("\"pad\":2,\"clock\":7"), std::string::npos) << taps[0];
    EXPECT_NE(judged[0].find("\"pad\":2,\"index\":-1,\"kind\":\"Miss\",\"distance\":null,\"score\":-25,\"combo\":0,"
                             "\"misses\":1}"),
              std::string::npos)
        << judged[0];
    EXPECT_NE(judged[1].find("\"pad\":0,\"index\":0,\"kind\":\"Perfect\",\"distance\":0,\"score\":-22,\"combo\":1,"
                             "\"misses\":1}"),
              std::string::npos)
        << judged[1];
}

// A busy machine draws few frames a second: the scripted player's strikes are judged at their own
// moments, so it plays the stage as well at 5 frames a second as at 60.
TEST_F(ScriptedPlayerTest, SlowFramesJudgeTheSame) {
    for (double step : {1.0 / 60.0, 1.0 / 12.0, 1.0 / 5.0}) {
        SCOPED_TRACE(step);
        driver = engine::HeadlessDriver(step);
        logFile = (dataDir / ("slow-" + std::to_string(std::lround(1 / step)) + ".jsonl")).string();
        ASSERT_TRUE(EventsLog::Open(logFile));
        OpenChart();
        ScriptedPlayer* scripted = ScriptedPlayer::Create(ScriptedPlayer::Mode::Perfect);
        StartStage(5);
        RunUntilClock(20.0, static_cast<int64_t>(40 / step));
        EventsLog::Close();
        EXPECT_EQ(Kinds(), (std::map<std::string, int>{{"Perfect", 12}}));
        EXPECT_EQ(ScoreController::misses, 0);
        engine::World::DestroyImmediate(scripted->gameObject());
    }
}

TEST_F(ScriptedPlayerTest, TheOptionTakesThreeModes) {
    for (const char* text : {"perfect", "good", "idle"}) EXPECT_TRUE(ScriptedPlayer::ParseMode(text)) << text;
    for (const char* text : {"", "Perfect", "fast"}) EXPECT_FALSE(ScriptedPlayer::ParseMode(text)) << text;
}

}  // namespace
