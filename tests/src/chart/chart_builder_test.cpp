// The chart builder: pairing note-ons with note-offs, the pads and markers the keys make, the
// times of the entries, the stage markers, the resource names and loading a chart once.
#include <fstream>
#include <random>

#include "engine/core/game_object.h"
#include "engine/midi/midi_sequence.h"
#include "engine/resources/resources.h"
#include "src/chart/chart_builder.h"
#include "src/chart/midi_player.h"
#include "tests/src/chart/chart_maker.h"
#include "tests/src/chart/look_ahead_pairing.h"
#include "tests/src/core/game_test.h"

namespace {

class ChartBuilderTest : public GameTest {
protected:
    MidiPlayer* Build(const ChartMaker& chart) {
        player = engine::GameObject::Create("Player")->AddComponent<MidiPlayer>();
        EXPECT_TRUE(player->LoadChart(chart.Bytes(), "test chart"));
        player->initNotesQueue();
        return player;
    }
    std::vector<int> Pads() const {
        std::vector<int> pads;
        for (const auto& drum : player->drumList) pads.push_back(drum->DrumNumber);
        return pads;
    }
    MidiPlayer* player = nullptr;
};

}  // namespace

TEST_F(ChartBuilderTest, PairingDecidesWhichNoteOnsMakeEntries) {
    struct Case {
        const char* name;
        ChartMaker chart;
        std::vector<int> pads;
    };
    Case cases[] = {
        {"two note-ons before one note-off both pair",
         ChartMaker().NoteOn(1.0, 37).NoteOn(1.5, 37).NoteOff(2.0, 37),
         {1, 1}},
        {"a note-on without a later note-off is dropped", ChartMaker().Note(1.0, 38, 1.1).NoteOn(2.0, 37), {2}},
        {"a note-off before the note-on does not pair", ChartMaker().NoteOff(0.5, 37).NoteOn(1.0, 37), {}},
        {"a note-off of another key does not pair", ChartMaker().NoteOn(1.0, 37).NoteOff(1.2, 38), {}},
        {"a note-on of velocity 0 ends a note and makes no entry",
         ChartMaker().NoteOn(1.0, 44).NoteOn(1.2, 44, 0),
         {3}},
        {"a note-off at the same tick, written after the note-on, pairs",
         ChartMaker().NoteOn(1.0, 48).NoteOff(1.0, 48),
         {4}},
    };
    for (Case& c : cases) {
        Build(c.chart);
        EXPECT_EQ(Pads(), c.pads) << c.name;
    }
}

TEST_F(ChartBuilderTest, KeysMapToPadsAndMarkers) {
    // 36 and 42 are outside the table and go to the kick; 43 is a stage marker.
    ChartMaker chart;
    const int keys[] = {36, 37, 38, 44, 48, 47, 42, 43};
    for (int k = 0; k < 8; ++k) chart.Note(1.0 + k, keys[k], 1.5 + k);
    Build(chart);
    EXPECT_EQ(Pads(), (std::vector<int>{0, 1, 2, 3, 4, 5, 0, Drum::STAGE_MARKER}));
    for (size_t k = 0; k < player->drumList.size(); ++k)
        EXPECT_EQ(player->drumList[k]->QueueNumber, static_cast<int>(k));
}

TEST_F(ChartBuilderTest, EntriesFallForTwoSecondsAndAreDueOneAndAHalfSecondsAfterTheirNoteOn) {
    Build(ChartMaker().Note(0.25, 36, 0.3).Note(10.0, 38, 10.1));
    ASSERT_EQ(player->drumList.size(), 2u);
    EXPECT_EQ(player->drumList[0]->StartTime, (0.25f - 2.0f) + 1.5f);
    EXPECT_EQ(player->drumList[0]->EndTime, 0.25f + 1.5f);
    EXPECT_EQ(player->drumList[1]->StartTime, (10.0f - 2.0f) + 1.5f);
    EXPECT_EQ(player->drumList[1]->EndTime, 11.5f);
    EXPECT_EQ(player->getTimeFromDeltaTime(48000 * 3), 3.0f);
}

TEST_F(ChartBuilderTest, StageMarkersIndexTheFirstEntryOfEachStage) {
    // Entries: 0 kick, 1 marker, 2 snare, 3 snare, 4 marker, 5 hat, 6 marker, 7 kick, 8 closing kick.
    ChartMaker chart;
    chart.Note(1, 36, 1.1).Note(2, 43, 2.1).Note(3, 37, 3.1).Note(4, 37, 4.1).Note(5, 43, 5.1);
    chart.Note(6, 38, 6.1).Note(7, 43, 7.1).Note(8, 36, 8.1).Note(9, 36, 9.1);
    Build(chart);
    EXPECT_EQ(player->stageMarkers, (std::vector<int>{0, 2, 5, 7, 0}));
    // The pads used anywhere in the chart, not only in one stage.
    EXPECT_EQ(player->activeDrumsList, (std::array<bool, 6>{true, true, true, false, false, false}));
}

TEST_F(ChartBuilderTest, AnEmptyOrUnreadableChartBuildsAnEmptyList) {
    player = engine::GameObject::Create("Player")->AddComponent<MidiPlayer>();
    const std::vector<uint8_t> garbage = {'M', 'T', 'h', 'x', 0, 1};
    EXPECT_FALSE(player->LoadChart(garbage, "broken.mid"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "broken.mid"), 1);
    player->initNotesQueue();
    EXPECT_TRUE(player->drumList.empty());
    EXPECT_EQ(player->stageMarkers, (std::vector<int>{0, 0}));
}

TEST_F(ChartBuilderTest, ResourceNamesFollowTheDifficulty) {
    player = manager()->midiPlayer;
    controller()->SetLevelDifficulty(LevelsDifficulty::NORMAL);
    EXPECT_EQ(
        player->GetInitStrings("NeonTerror", 1),
        (std::array<std::string, 3>{"E_Lvl1_NeonTerror.mid", "Lvl1_NeonTerrorTrack", "E_Lvl1_NeonTerrorKettaroTrack"}));
    controller()->SetLevelDifficulty(LevelsDifficulty::HARD);
    EXPECT_EQ(player->GetInitStrings("Ellectro", 2),
              (std::array<std::string, 3>{"Lvl2_Ellectro.mid", "Lvl2_EllectroTrack", "Lvl2_EllectroKettaroTrack"}));
    EXPECT_EQ(MidiPlayer::GetInitString("LaserBlazer", 5), "Lvl5_LaserBlazerTrack");
}

TEST_F(ChartBuilderTest, InitKeepsTheFirstChartUntilResetPlayer) {
    const auto root = dataDir / "resources";
    std::filesystem::create_directories(root / "Audio");
    auto write = [&](const char* name, const ChartMaker& chart) {
        const auto bytes = chart.Bytes();
        std::ofstream(root / "Audio" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("E_Lvl1_NeonTerror.mid", ChartMaker().Note(1, 36, 1.1));
    write("Lvl1_NeonTerror.mid", ChartMaker().Note(1, 37, 1.1).Note(2, 37, 2.1));
    engine::Resources::SetRoots({root});

    player = manager()->midiPlayer;
    controller()->SetCurrentLvl(1);
    player->InitLevels();
    EXPECT_EQ(Pads(), (std::vector<int>{0}));
    controller()->SetLevelDifficulty(LevelsDifficulty::HARD);
    player->InitLevels();
    EXPECT_EQ(Pads(), (std::vector<int>{0})) << "a loaded chart stays loaded, even at another difficulty";
    player->ResetPlayer();
    player->InitLevels();
    EXPECT_EQ(Pads(), (std::vector<int>{1, 1}));
}

TEST(ChartPairing, OnePassAgreesWithTheLookAheadSearchOnRandomCharts) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 200; ++round) {
        ChartMaker chart;
        const int events = std::uniform_int_distribution<int>(0, 300)(random);
        for (int k = 0; k < events; ++k) {
            const double at = std::uniform_int_distribution<int>(0, 2000)(random) / 100.0;
            // A handful of keys so that keys repeat, overlap and are left open.
            const int key = std::uniform_int_distribution<int>(35, 44)(random);
            switch (std::uniform_int_distribution<int>(0, 2)(random)) {
                case 0: chart.NoteOn(at, key); break;
                case 1: chart.NoteOff(at, key); break;
                default: chart.NoteOn(at, key, 0); break;
            }
        }
        engine::midi::MidiError error;
        auto sequence = engine::midi::MidiSequence::Read(chart.Bytes(), 48000, error);
        ASSERT_TRUE(sequence) << error.ToString();
        ASSERT_EQ(MidiPlayer::PairNotes(sequence->Events()), LookAheadPairing(sequence->Events())) << "round " << round;
    }
}

TEST(ChartBuilderAlone, BuildsEntriesWithPadIndicesAndMarkersWithoutAScene) {
    ChartMaker chart;
    chart.Note(1.0, 37, 1.1).Note(2.0, 43, 2.1).Note(3.0, 42, 3.1).Note(4.0, 47, 4.1);
    const auto sequence = ChartBuilder::Read(chart.Bytes(), 48000, "alone.mid");
    ASSERT_TRUE(sequence.has_value());
    const ChartBuilder::Chart built = ChartBuilder::Build(*sequence, 48000);
    ASSERT_EQ(built.entries.size(), 4u);
    const int pads[] = {1, Drum::STAGE_MARKER, 0, 5};
    for (size_t k = 0; k < built.entries.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(built.entries[k]->DrumNumber, pads[k]);
        EXPECT_EQ(built.entries[k]->QueueNumber, static_cast<int>(k));
    }
    EXPECT_NEAR(built.entries[0]->EndTime, 1.0 + ChartBuilder::CHART_LEAD, 1e-4);
    EXPECT_EQ(built.stageMarkers, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(built.activeDrums, (std::array<bool, 6>{true, true, false, false, false, true}));
    EXPECT_EQ(ChartBuilder::ResourceNames("NeonTerror", 1, LevelsDifficulty::HARD)[0], "Lvl1_NeonTerror.mid");
    EXPECT_FALSE(ChartBuilder::Read(std::vector<uint8_t>{1, 2, 3}, 48000, "junk.mid").has_value());
}
