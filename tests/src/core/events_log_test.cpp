// The events log: one JSON object per line, in order, each with the frame and the DSP frame; the
// format is read by other checks, so it is pinned here line by line.
#include "src/core/events_log.h"

#include <fstream>
#include <string>
#include <vector>

#include "src/chart/drum.h"
#include "tests/src/core/game_test.h"

class EventsLogTest : public GameTest {};

TEST_F(EventsLogTest, WritesEachEventAsOneLineWithFrameAndDspFrame) {
    driver.Step(3);  // frame 3, DSP frame 3 x 800 rounded up to whole blocks of 256
    const auto path = dataDir / "events.jsonl";
    ASSERT_TRUE(EventsLog::Open(path.string()));
    const Drum drum(2, 17, 1.25f, 3.25f);
    EventsLog::Release(drum, 0.95);
    EventsLog::Schedule(drum, 203999);
    EventsLog::Leave(drum, true);
    EventsLog::SongStart(48768, 40.993f);
    EventsLog::Finish();
    EventsLog::GameOver();
    EventsLog::Close();

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string at = ",\"frame\":3,\"dsp\":" + std::to_string(engine::AudioSettings::dspFrames());
    const std::vector<std::string> expected = {
        "{\"event\":\"release\"" + at + ",\"index\":17,\"pad\":2,\"start\":1.25,\"end\":3.25,\"clock\":0.95}",
        "{\"event\":\"schedule\"" + at + ",\"index\":17,\"pad\":2,\"dspFrame\":203999}",
        "{\"event\":\"leave\"" + at + ",\"index\":17,\"hit\":true}",
        "{\"event\":\"songStart\"" + at + ",\"dspFrame\":48768,\"position\":40.9930000305}",
        "{\"event\":\"finish\"" + at + "}",
        "{\"event\":\"gameOver\"" + at + "}",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(EventsLog::counts().released, 1);
    EXPECT_EQ(EventsLog::counts().leftHit, 1);
}

TEST_F(EventsLogTest, AFileThatCannotBeOpenedIsReportedAndNothingIsWritten) {
    EXPECT_FALSE(EventsLog::Open((dataDir / "no-such-dir" / "events.jsonl").string()));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "events log"), 1);
    EventsLog::Finish();  // counted, not written
    EXPECT_EQ(EventsLog::counts().finishes, 1);
}
