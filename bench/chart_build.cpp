// Chart build: the ten game charts and generated charts of 100,000 events, built with the one-pass
// pairing and with the look-ahead search it replaces.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"
#include "engine/midi/midi_sequence.h"
#include "engine/resources/resources.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/songs/drum_midi_importer.h"
#include "tests/src/chart/look_ahead_pairing.h"

namespace {

constexpr int RATE = 48000;
constexpr int EVENTS = 100000;

// The ten charts the content generator writes, NORMAL and HARD for the five levels.
std::vector<std::vector<uint8_t>> GameCharts() {
    std::vector<std::vector<uint8_t>> charts;
    for (int level = 1; level <= 5; ++level) {
        for (const char* prefix : {"E_Lvl", "Lvl"}) {
            const std::filesystem::path file =
                std::filesystem::path(DRUMFALL_GENERATED_DIR) / "Audio" /
                engine::Log::Cat(prefix, level, "_", Constants::SongNames::OfLevel(level), ".mid");
            if (auto bytes = engine::ReadFileBytes(file, engine::Resources::MAX_FILE_BYTES))
                charts.push_back(std::move(*bytes));
        }
    }
    return charts;
}

MidiPlayer* Player() {
    static MidiPlayer* player = [] {
        engine::Log::SetEcho(false);
        return engine::GameObject::Create("Player")->AddComponent<MidiPlayer>();
    }();
    return player;
}

void BuildTenCharts(benchmark::State& state, MidiPlayer::Pairing pairing) {
    const auto charts = GameCharts();
    if (charts.size() != 10) {
        state.SkipWithError("the ten charts are not in the build folder; build target drumfall_content");
        return;
    }
    std::vector<engine::midi::MidiSequence> sequences;
    engine::midi::MidiError error;
    for (const auto& bytes : charts) sequences.push_back(*engine::midi::MidiSequence::Read(bytes, RATE, error));
    MidiPlayer* player = Player();
    size_t entries = 0;
    for (auto _ : state) {
        for (const auto& sequence : sequences) {
            player->loadedChart = sequence;
            player->initNotesQueue(pairing);
            entries += player->drumList.size();
        }
        engine::Log::Clear();
    }
    state.counters["entries/build"] = static_cast<double>(entries) / static_cast<double>(state.iterations());
}

void BM_TenCharts_OnePass(benchmark::State& state) { BuildTenCharts(state, &MidiPlayer::PairNotes); }
void BM_TenCharts_LookAhead(benchmark::State& state) { BuildTenCharts(state, &LookAheadPairing); }

// Reading the ten files as well: parsing, merging the tracks, timing, then the build.
void BM_TenCharts_ReadAndBuild(benchmark::State& state) {
    const auto charts = GameCharts();
    if (charts.size() != 10) {
        state.SkipWithError("the ten charts are not in the build folder; build target drumfall_content");
        return;
    }
    MidiPlayer* player = Player();
    for (auto _ : state) {
        for (const auto& bytes : charts) {
            player->LoadChart(bytes, "chart");
            player->initNotesQueue();
        }
        engine::Log::Clear();
    }
}

// 100,000 events of drum notes: each note-on followed by its note-off a little later, with other
// notes in between.
engine::midi::MidiSequence DrumPattern() {
    std::mt19937 random(7);
    const int keys[] = {36, 37, 38, 44, 48, 47};
    engine::midi::MidiFile file;
    file.division = 480;
    file.tracks.emplace_back();
    for (int k = 0; k < EVENTS / 2; ++k) {
        const uint64_t tick = static_cast<uint64_t>(k) * 60;
        const auto key = static_cast<uint8_t>(keys[random() % 6]);
        file.tracks[0].push_back(engine::midi::MidiEvent::NoteOn(tick, 9, key, 100));
        file.tracks[0].push_back(engine::midi::MidiEvent::NoteOff(tick + 30 + random() % 200, 9, key));
    }
    std::stable_sort(file.tracks[0].begin(), file.tracks[0].end(), [](auto& a, auto& b) { return a.tick < b.tick; });
    return engine::midi::MidiSequence::Build(file, RATE);
}

// 100,000 events where every note is held to the end: all note-offs come after all note-ons, the
// worst case of the look-ahead search.
engine::midi::MidiSequence HeldNotes() {
    engine::midi::MidiFile file;
    file.division = 480;
    file.tracks.emplace_back();
    for (int k = 0; k < EVENTS / 2; ++k) {
        file.tracks[0].push_back(engine::midi::MidiEvent::NoteOn(static_cast<uint64_t>(k) * 60, 9, 36 + k % 13, 100));
    }
    for (int k = 0; k < EVENTS / 2; ++k) {
        file.tracks[0].push_back(engine::midi::MidiEvent::NoteOff(uint64_t{EVENTS} * 30 + k, 9, 36 + k % 13));
    }
    return engine::midi::MidiSequence::Build(file, RATE);
}

void BuildGenerated(benchmark::State& state, const engine::midi::MidiSequence& sequence, MidiPlayer::Pairing pairing) {
    MidiPlayer* player = Player();
    player->loadedChart = sequence;
    for (auto _ : state) {
        player->initNotesQueue(pairing);
        benchmark::DoNotOptimize(player->drumList.data());
        engine::Log::Clear();
    }
    state.counters["entries"] = static_cast<double>(player->drumList.size());
}

void BM_Generated100k_DrumPattern_OnePass(benchmark::State& state) {
    static const auto sequence = DrumPattern();
    BuildGenerated(state, sequence, &MidiPlayer::PairNotes);
}
void BM_Generated100k_DrumPattern_LookAhead(benchmark::State& state) {
    static const auto sequence = DrumPattern();
    BuildGenerated(state, sequence, &LookAheadPairing);
}
void BM_Generated100k_HeldNotes_OnePass(benchmark::State& state) {
    static const auto sequence = HeldNotes();
    BuildGenerated(state, sequence, &MidiPlayer::PairNotes);
}
void BM_Generated100k_HeldNotes_LookAhead(benchmark::State& state) {
    static const auto sequence = HeldNotes();
    BuildGenerated(state, sequence, &LookAheadPairing);
}

// The pairing alone, on the worst case.
void BM_Pairing100k_HeldNotes_OnePass(benchmark::State& state) {
    static const auto sequence = HeldNotes();
    for (auto _ : state) benchmark::DoNotOptimize(MidiPlayer::PairNotes(sequence.Events()));
}
void BM_Pairing100k_HeldNotes_LookAhead(benchmark::State& state) {
    static const auto sequence = HeldNotes();
    for (auto _ : state) benchmark::DoNotOptimize(LookAheadPairing(sequence.Events()));
}

// A player's drum file with a tempo change before each of its 40,000 notes, imported whole.
void BM_DrumImportTempoBeforeEveryNote(benchmark::State& state) {
    engine::midi::MidiFile file;
    file.division = 480;
    file.tracks.emplace_back();
    for (int k = 0; k < 40000; ++k) {
        const uint64_t tick = static_cast<uint64_t>(k) * 120;
        file.tracks[0].push_back(engine::midi::MidiEvent::Tempo(tick, k % 2 ? 250000 : 300000));
        file.tracks[0].push_back(engine::midi::MidiEvent::NoteOn(tick, 9, 38, 100));
        file.tracks[0].push_back(engine::midi::MidiEvent::NoteOff(tick + 10, 9, 38));
    }
    std::stable_sort(file.tracks[0].begin(), file.tracks[0].end(), [](auto& a, auto& b) { return a.tick < b.tick; });
    const std::vector<uint8_t> bytes = engine::midi::MidiFileWriter::Write(file);
    for (auto _ : state) {
        std::string error;
        if (!DrumMidiImporter::Import(bytes, 0.0, error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

BENCHMARK(BM_TenCharts_OnePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenCharts_LookAhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenCharts_ReadAndBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Generated100k_DrumPattern_OnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated100k_DrumPattern_LookAhead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated100k_HeldNotes_OnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated100k_HeldNotes_LookAhead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pairing100k_HeldNotes_OnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pairing100k_HeldNotes_LookAhead)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DrumImportTempoBeforeEveryNote)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
