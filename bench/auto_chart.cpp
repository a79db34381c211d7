// Charting a song by itself: the whole path of an import without a MIDI file, from the song's
// audio in memory to a chart within the game's rules, for a four-minute song with drums. Reported
// per song; one core. `extra_MiB` is how far the process's peak memory rose above what it held
// with the song already decoded.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "src/songs/auto_charter.h"
#include "tests/support/drum_song_maker.h"

namespace {

// The process's resident peak in KiB, and a way to start it afresh from what is held now.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

long ResetPeakKiB() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return PeakKiB();
}

// A rock song with fills and a tempo change, rendered here and cut to four minutes.
MonoAudio FourMinutes() {
    std::string error;
    drumsongs::RenderedSong song = drumsongs::RockTempoChange(124, drumsongs::SOUNDFONT, 44100, error);
    song.audio.samples.resize(static_cast<size_t>(240) * static_cast<size_t>(song.audio.sampleRate), 0.0f);
    return error.empty() ? song.audio : MonoAudio{};
}

void BM_AutoChartFourMinuteSong(benchmark::State& state) {
    const MonoAudio song = FourMinutes();
    if (song.samples.empty()) {
        state.SkipWithError("the song could not be rendered (is the soundfont installed?)");
        return;
    }
    size_t notes = 0;
    const long before = ResetPeakKiB();
    for (auto _ : state) {
        AutoCharter::Result result = AutoCharter::Chart(song);
        notes = result.chart.hits.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["extra_MiB"] = static_cast<double>(PeakKiB() - before) / 1024.0;
}
BENCHMARK(BM_AutoChartFourMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
