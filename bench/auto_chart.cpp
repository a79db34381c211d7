// Charting a song by itself: the whole path of an import without a MIDI file, from the song's
// audio in memory to a chart within the game's rules, for four minutes of a generated song (the
// techno hall's track repeated to length). Reported per song; one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "src/songs/auto_charter.h"

namespace {

MonoAudio FourMinutes() {
    const auto file = std::filesystem::path(DRUMFALL_GENERATED_DIR) / "Audio/Music/Lvl4_ExtreemRiffTrack.ogg";
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<MonoAudio> song = AutoCharter::DecodeMono(bytes, error);
    MonoAudio out;
    if (!song || song->samples.empty()) return out;
    out.sampleRate = song->sampleRate;
    const size_t length = static_cast<size_t>(240) * static_cast<size_t>(song->sampleRate);
    while (out.samples.size() < length) out.samples.insert(out.samples.end(), song->samples.begin(), song->samples.end());
    out.samples.resize(length);
    return out;
}

void BM_AutoChartFourMinuteSong(benchmark::State& state) {
    const MonoAudio song = FourMinutes();
    if (song.samples.empty()) {
        state.SkipWithError("the generated song is missing: build the content first");
        return;
    }
    size_t notes = 0;
    for (auto _ : state) {
        AutoCharter::Result result = AutoCharter::Chart(song);
        notes = result.chart.hits.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_AutoChartFourMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
