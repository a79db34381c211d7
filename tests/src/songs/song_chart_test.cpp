#include "src/songs/song_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/midi/midi_sequence.h"

namespace {

SongChart Grid(double from, double to, double step, int pad, int velocity = 100) {
    SongChart chart;
    for (int k = 0; from + k * step < to - 1e-9; ++k) chart.hits.push_back({pad, from + k * step, velocity, false});
    return chart;
}

}  // namespace

TEST(SongChartTest, EnforceKeepsPadGapDensityAndLeadIn) {
    struct Case {
        const char* name;
        SongChart chart;
        LevelsDifficulty difficulty;
        size_t expected;
    };
    SongChart crowded = Grid(3.0, 5.0, 0.05, 0);  // 40 kicks in two seconds, 0.05 s apart
    SongChart early = Grid(0.0, 4.0, 0.5, 1);     // 0, 0.5 ... 3.5: the first five fall before 2.5 s
    SongChart dense;
    for (int pad = 0; pad < 6; ++pad) {
        for (double t = 3.0; t < 5.0; t += 0.25) dense.hits.push_back({pad, t, 100, false});
    }
    const Case cases[] = {
        {"one pad too fast keeps every 0.2 s", crowded, LevelsDifficulty::HARD, 10},
        {"notes before the lead-in are dropped", early, LevelsDifficulty::HARD, 3},
        {"six pads at once are held to HARD's 24 in 2 s", dense, LevelsDifficulty::HARD, 24},
        {"and to NORMAL's 12 in 2 s", dense, LevelsDifficulty::NORMAL, 12},
    };
    for (Case c : cases) {
        c.chart.Enforce(c.difficulty);
        EXPECT_EQ(c.chart.hits.size(), c.expected) << c.name;
        EXPECT_EQ(c.chart.Check(c.difficulty), "") << c.name;
    }
}

TEST(SongChartTest, EnforceKeepsTheStrongerOfTwoClashingHits) {
    SongChart chart;
    chart.hits = {{2, 3.00, 30, false}, {2, 3.10, 120, false}, {2, 3.20, 40, false}};
    chart.Enforce(LevelsDifficulty::HARD);
    ASSERT_EQ(chart.hits.size(), 1u);
    EXPECT_DOUBLE_EQ(chart.hits[0].time, 3.10);
}

TEST(SongChartTest, ThinnedDropsGhostNotesAndFillsAndKeepsDownbeats) {
    SongChart hard;
    for (int bar = 0; bar < 20; ++bar) {
        const double t = 4.0 + bar * 2.0;
        hard.bars.push_back(t);
        hard.hits.push_back({0, t, 110, true});                  // downbeat kick
        hard.hits.push_back({2, t + 0.5, 35, false});           // ghost hi-hat
        hard.hits.push_back({1, t + 1.0, 100, false});          // backbeat snare
        for (int k = 0; k < 4; ++k) hard.hits.push_back({3, t + 1.5 + k * 0.1, 90, false});  // tom fill
    }
    hard.Enforce(LevelsDifficulty::HARD);
    const SongChart normal = hard.Thinned();
    EXPECT_LT(normal.hits.size(), hard.hits.size());
    EXPECT_EQ(normal.Check(LevelsDifficulty::NORMAL), "");
    size_t downbeats = 0, ghosts = 0;
    for (const ChartHit& hit : normal.hits) {
        downbeats += hit.downbeat;
        ghosts += hit.velocity < 50;
    }
    EXPECT_EQ(downbeats, 20u);
    EXPECT_EQ(ghosts, 0u);
}

TEST(SongChartTest, MarkersFallOnBarLinesAndCutTheHitsIntoFifths) {
    SongChart chart = Grid(3.0, 103.0, 0.5, 0);
    for (int bar = 0; bar < 52; ++bar) chart.bars.push_back(1.0 + 2.0 * bar);
    ASSERT_TRUE(chart.PlaceMarkers());
    double previous = 0;
    for (double marker : chart.markers) {
        EXPECT_NE(std::find(chart.bars.begin(), chart.bars.end(), marker), chart.bars.end()) << marker;
        EXPECT_GT(marker, previous);
        previous = marker;
    }
    EXPECT_NEAR(chart.markers[1], 53.0, 1.0);  // half way through the hits from 3 s to 102.5 s
    for (const ChartHit& hit : chart.hits) {
        for (double marker : chart.markers) EXPECT_FALSE(hit.time >= marker - 0.5 && hit.time < marker + 2.35);
    }
    SongChart tooShort = Grid(3.0, 5.0, 0.5, 0);
    EXPECT_FALSE(tooShort.PlaceMarkers());
}

TEST(SongChartTest, GameChartPutsEachNoteFallAheadOfItsHitOnWholeSamples) {
    SongChart chart = Grid(3.0, 23.0, 0.25, 1);
    ASSERT_TRUE(chart.PlaceMarkers());
    const auto bytes = chart.ToGameChart();
    engine::midi::MidiError error;
    const auto sequence = engine::midi::MidiSequence::Read(bytes, 48000, error);
    ASSERT_TRUE(sequence) << error.ToString();
    std::vector<std::int64_t> snareOns, markerOns;
    for (const auto& e : sequence->Events()) {
        if (!e.event.IsNoteOn()) continue;
        if (e.event.data1 == 37) snareOns.push_back(e.sampleTime);
        if (e.event.data1 == 43) markerOns.push_back(e.sampleTime);
    }
    ASSERT_EQ(snareOns.size(), chart.hits.size());
    for (size_t k = 0; k < snareOns.size(); ++k) {
        EXPECT_EQ(snareOns[k], std::llround((chart.hits[k].time - SongChart::FALL_AHEAD) * 48000)) << k;
    }
    EXPECT_EQ(markerOns.size(), 3u);
}
