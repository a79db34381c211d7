// The automatic charter measured on songs with a known drum part, written here in styles unlike the
// game's own (swing, shuffle, half-time, funk with ghost notes, rock with fills and a tempo change,
// a march, a bossa nova, a reggae one-drop, one with no drums, a ballad, a ska song and a country
// train beat played by a full band with bars left to the other instruments, and a pop song that
// opens on a piano alone and speeds up), rendered with a soundfont the content generator never uses.
// Prints onset precision, recall and F within 50 ms, the median timing error, F for kick, snare and
// hi-hat, the tempo against the true one and the grid's drift, song by song; the benchmark's own
// time is that of charting them all. Beside the hi-hat's and the tom's F stands the number of them
// charted, which tells a song with a few stray hats or toms from one with many where it has none. DRUMFALL_EVAL_SOUNDFONT names another soundfont to render with,
// a check that the figures do not hold for one set of drum samples only; "instruments.sf2,kit.sf2"
// plays the drums on a drum-kit soundfont of its own (a multi-sampled acoustic kit, say).
// A last line gives the means over the songs with drums (the hi-hat's over those that have hats), the
// figures to compare from one soundfont to the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "src/songs/auto_charter.h"
#include "tests/support/chart_score.h"
#include "tests/support/drum_song_maker.h"

namespace {

const std::vector<drumsongs::RenderedSong>& Songs() {
    static const std::vector<drumsongs::RenderedSong> songs = [] {
        std::string error;
        const char* font = std::getenv("DRUMFALL_EVAL_SOUNDFONT");
        auto made = drumsongs::AllSongs(32, font && *font ? font : drumsongs::SOUNDFONT, 44100, error);
        if (!error.empty()) std::fprintf(stderr, "cannot render the songs: %s\n", error.c_str());
        return made;
    }();
    return songs;
}

// The song's own drum part put through the density rules, loudest first: about the most of it a
// chart can keep (a chart that puts some hits on other pads may keep a little more), in all and
// drum by drum.
SongChart Ceiling(const drumsongs::RenderedSong& song) {
    SongChart played;
    for (const drumsongs::PlayedHit& hit : song.hits)
        if (hit.drum != drumsongs::NONE) played.hits.push_back({static_cast<int>(hit.drum), hit.time, hit.velocity, false});
    played.Enforce(LevelsDifficulty::HARD);
    return played;
}

// Sums of the figures the last line averages.
struct Means {
    double precision = 0, recall = 0, kick = 0, snare = 0, hihat = 0;
    int songs = 0, songsWithHats = 0;

    void Add(const drumsongs::RenderedSong& song, const SongChart& chart) {
        using namespace drumsongs;
        const auto has = [&](Drum drum) {
            return std::any_of(song.hits.begin(), song.hits.end(), [drum](const PlayedHit& hit) { return hit.drum == drum; });
        };
        if (!has(KICK) && !has(SNARE) && !has(HIHAT)) return;
        const Match onsets = MatchOnsets(chart, song);
        precision += onsets.Precision();
        recall += onsets.Recall();
        kick += MatchDrum(chart, song, KICK).F();
        snare += MatchDrum(chart, song, SNARE).F();
        ++songs;
        if (has(HIHAT)) {
            hihat += MatchDrum(chart, song, HIHAT).F();
            ++songsWithHats;
        }
    }
    void Print() const {
        if (songs == 0) return;
        std::fprintf(stderr, "mean of the %d songs with drums  P %.3f R %.3f  kick %.3f snare %.3f hihat %.3f (of the %d with hats)\n",
                     songs, precision / songs, recall / songs, kick / songs, snare / songs,
                     songsWithHats ? hihat / songsWithHats : 0.0, songsWithHats);
    }
};

void Report(const drumsongs::RenderedSong& song, const AutoCharter::Result& result, benchmark::State& state) {
    using namespace drumsongs;
    const Match onsets = MatchOnsets(result.chart, song);
    SongChart heard;
    heard.hits = result.heard;
    const GridScore grid = ScoreGrid(result.beats, result.chart.bars, song);
    const SongChart ceiling = Ceiling(song);
    std::fprintf(stderr, "%-18s notes %4zu/%4zu  P %.3f R %.3f F %.3f  median %+5.1f ms  kick %.2f snare %.2f hihat %.2f (%3zu) tom %.2f (%3zu) crash %.2f  tempo x%.4f (found %.2f)  drift %4.1f ms  bars on bars %.2f\n"
                 "%-18s the played part keeps recall %.2f (kick %.2f snare %.2f hihat %.2f); before the density rules: kick %.2f snare %.2f hihat %.2f  (P/R kick %.2f/%.2f snare %.2f/%.2f hihat %.2f/%.2f)\n",
                 song.name.c_str(), onsets.found, onsets.truth, onsets.Precision(), onsets.Recall(), onsets.F(),
                 onsets.MedianError() * 1000, MatchDrum(result.chart, song, KICK).F(), MatchDrum(result.chart, song, SNARE).F(),
                 MatchDrum(result.chart, song, HIHAT).F(), MatchDrum(result.chart, song, HIHAT).found, MatchDrum(result.chart, song, TOM).F(), MatchDrum(result.chart, song, TOM).found,
                 MatchDrum(result.chart, song, CRASH).F(), grid.tempoRatio, result.bpm, grid.drift * 1000, grid.barsOnBars, "", MatchOnsets(ceiling, song).Recall(),
                 MatchDrum(ceiling, song, KICK).F(), MatchDrum(ceiling, song, SNARE).F(), MatchDrum(ceiling, song, HIHAT).F(),
                 MatchDrum(heard, song, KICK).F(), MatchDrum(heard, song, SNARE).F(), MatchDrum(heard, song, HIHAT).F(),
                 MatchDrum(heard, song, KICK).Precision(), MatchDrum(heard, song, KICK).Recall(),
                 MatchDrum(heard, song, SNARE).Precision(), MatchDrum(heard, song, SNARE).Recall(),
                 MatchDrum(heard, song, HIHAT).Precision(), MatchDrum(heard, song, HIHAT).Recall());
    state.counters[song.name + ".F"] = onsets.F();
}

void BM_AutoChartRenderedSongs(benchmark::State& state) {
    const auto& songs = Songs();
    if (songs.empty()) {
        state.SkipWithError("the songs could not be rendered (is the soundfont installed?)");
        return;
    }
    std::vector<AutoCharter::Result> results(songs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < songs.size(); ++i) results[i] = AutoCharter::Chart(songs[i].audio);
    }
    Means means;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        Report(songs[i], results[i], state);
        means.Add(songs[i], results[i].chart);
    }
    means.Print();
}
BENCHMARK(BM_AutoChartRenderedSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
