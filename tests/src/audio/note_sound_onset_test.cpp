// The drum sound of every note, scheduled on the DSP clock, begins on exactly the frame of its
// EndTime: the mix of a short chart is rendered with silent music and each onset is found.
#include <cmath>

#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_system.h"
#include "tests/src/chart/level_fixture.h"

namespace {

constexpr int RATE = engine::AudioSettings::outputSampleRate;

class NoteSoundOnsetTest : public LevelTest {
protected:
    // Notes on every pad, some close together, at times that are not whole blocks.
    void OpenShortChart() {
        ChartMaker chart;
        const int keys[] = {36, 37, 38, 44, 48, 47, 37, 36, 38};
        double t = 0.6;
        for (int k = 0; k < 9; ++k, t += 0.1 + 0.037 * k) chart.Note(t, keys[k], t + 0.05);
        chart.Note(t + 1.0, 36, t + 1.1);  // the closing entry
        WriteChart(1, chart);
        OpenLevel(1, 20.0);
    }

    // The first frame at or after `from` where the mix is not silent; -1 when none is found before `to`.
    int64_t Onset(int64_t from, int64_t to) const {
        for (int64_t frame = from; frame < to; ++frame) {
            if (std::fabs(audio->CapturedSample(frame, 0)) + std::fabs(audio->CapturedSample(frame, 1)) > 0.05f)
                return frame;
        }
        return -1;
    }

    void ExpectOnsetsAt(const std::vector<int64_t>& expected) {
        for (size_t k = 0; k < expected.size(); ++k) {
            const int64_t from = k == 0 ? expected[k] - RATE / 10 : (expected[k - 1] + expected[k]) / 2;
            EXPECT_EQ(Onset(from, expected[k] + RATE / 10), expected[k]) << "note " << k;
        }
    }
};

}  // namespace

TEST_F(NoteSoundOnsetTest, EachDrumSoundBeginsOnTheFrameOfItsEndTime) {
    OpenShortChart();
    StartStage(5, GameModes::Demo);
    // The song starts on the frame of initTime at position 0, so a note due at E sounds E later.
    const int64_t songStart = std::llround(player()->initTime * RATE);
    std::vector<int64_t> expected;
    for (size_t k = 0; k + 1 < player()->drumList.size(); ++k) {
        expected.push_back(songStart + std::llround(static_cast<double>(entry(static_cast<int>(k)).EndTime) * RATE));
    }
    RunUntilClock(entry(static_cast<int>(expected.size())).EndTime);
    driver.Step(10);
    ExpectOnsetsAt(expected);
}

TEST_F(NoteSoundOnsetTest, AfterAPauseTheRescheduledSoundsStillLandOnTheirFrames) {
    OpenShortChart();
    StartStage(5, GameModes::Demo);
    // Pause while the first notes' sounds wait on the clock; the pause silences them.
    RunUntilClock(entry(0).EndTime - 0.3);
    controller()->PauseGame();
    const double paused = song()->time();
    driver.RunSeconds(2.0);
    controller()->UnPauseGame();
    // The song continues from the paused position at the resume, and so does the clock.
    const int64_t resumed = engine::AudioSettings::dspFrames();
    std::vector<int64_t> expected;
    for (size_t k = 0; k + 1 < player()->drumList.size(); ++k) {
        const double e = entry(static_cast<int>(k)).EndTime;
        expected.push_back(resumed + std::llround((e - paused) * RATE));
    }
    RunUntilClock(entry(static_cast<int>(expected.size())).EndTime);
    driver.Step(10);
    EXPECT_EQ(Onset(resumed - 2 * RATE, resumed), -1) << "nothing sounded during the pause";
    ExpectOnsetsAt(expected);
}
