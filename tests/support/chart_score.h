// ChartScore: how well a chart made from audio matches the drum part that was played: onsets and
// each drum matched one to one within a tolerance, the timing error of the matches, and how far the
// beat grid strays from the song's true beats.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "src/songs/song_chart.h"
#include "tests/support/drum_song_maker.h"

namespace drumsongs {

struct Match {
    std::size_t found = 0, truth = 0, matched = 0;
    std::vector<double> errors;  // found minus true, seconds, one per match
    double Precision() const { return found ? static_cast<double>(matched) / static_cast<double>(found) : (truth ? 0.0 : 1.0); }
    double Recall() const { return truth ? static_cast<double>(matched) / static_cast<double>(truth) : 1.0; }
    double F() const {
        const double p = Precision(), r = Recall();
        return p + r > 0 ? 2 * p * r / (p + r) : 0.0;
    }
    double MedianError() const {
        if (errors.empty()) return 0;
        std::vector<double> e(errors);
        std::nth_element(e.begin(), e.begin() + static_cast<long>(e.size() / 2), e.end());
        return e[e.size() / 2];
    }
};

// Times closer than this count as one onset (a kick and a hi-hat played together are one hit to tap).
inline std::vector<double> Distinct(std::vector<double> times, double within = 0.015) {
    std::sort(times.begin(), times.end());
    std::vector<double> out;
    for (double t : times) if (out.empty() || t - out.back() > within) out.push_back(t);
    return out;
}

// Greedy one-to-one matching, closest pairs first.
inline Match MatchTimes(const std::vector<double>& found, const std::vector<double>& truth, double tolerance = 0.05) {
    Match m;
    m.found = found.size();
    m.truth = truth.size();
    struct Pair { double distance; std::size_t f, t; };
    std::vector<Pair> pairs;
    for (std::size_t f = 0; f < found.size(); ++f) {
        auto it = std::lower_bound(truth.begin(), truth.end(), found[f] - tolerance);
        for (; it != truth.end() && *it <= found[f] + tolerance; ++it)
            pairs.push_back({std::abs(found[f] - *it), f, static_cast<std::size_t>(it - truth.begin())});
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
    std::vector<bool> usedF(found.size()), usedT(truth.size());
    for (const Pair& p : pairs) {
        if (usedF[p.f] || usedT[p.t]) continue;
        usedF[p.f] = usedT[p.t] = true;
        ++m.matched;
        m.errors.push_back(found[p.f] - truth[p.t]);
    }
    return m;
}

inline Match MatchOnsets(const SongChart& chart, const RenderedSong& song) {
    std::vector<double> found, truth;
    for (const ChartHit& h : chart.hits) found.push_back(h.time);
    for (const PlayedHit& h : song.hits) truth.push_back(h.time);
    return MatchTimes(Distinct(found), Distinct(truth));
}

inline Match MatchDrum(const SongChart& chart, const RenderedSong& song, int pad) {
    std::vector<double> found, truth;
    for (const ChartHit& h : chart.hits) if (h.pad == pad) found.push_back(h.time);
    for (const PlayedHit& h : song.hits) if (h.drum == pad) truth.push_back(h.time);
    return MatchTimes(Distinct(found), Distinct(truth));
}

struct GridScore {
    double tempoRatio = 0;  // found over true, in each tempo section the worst one
    double drift = 0;       // 95th percentile of a found beat's distance to the true grid, seconds
    double barsOnBars = 0;  // share of the found bar lines within 50 ms of a true one
};

// The true grid at the found beat's level: every true beat, plus the off-beats when the tracker
// counts twice as fast.
inline GridScore ScoreGrid(const std::vector<double>& beats, const std::vector<double>& bars, const RenderedSong& song) {
    GridScore score;
    if (beats.size() < 8 || song.beats.size() < 8) return score;
    double worst = 0;
    bool doubled = false;
    for (std::size_t s = 0; s < song.tempos.size(); ++s) {
        const double from = song.tempos[s].first + 2.0;
        const double to = s + 1 < song.tempos.size() ? song.tempos[s + 1].first - 1.0 : song.beats.back();
        std::vector<double> gaps;
        for (std::size_t i = 0; i + 1 < beats.size(); ++i)
            if (beats[i] >= from && beats[i + 1] <= to) gaps.push_back(beats[i + 1] - beats[i]);
        if (gaps.empty()) continue;
        std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
        const double ratio = 60.0 / gaps[gaps.size() / 2] / song.tempos[s].second;
        doubled = doubled || ratio > 1.5;
        // The worst section is the one whose ratio is furthest from 1, 2 or 1/2.
        auto off = [](double r) { return std::min({std::abs(r - 1), std::abs(r / 2 - 1), std::abs(r * 2 - 1)}); };
        if (worst == 0 || off(ratio) > off(worst)) worst = ratio;
    }
    score.tempoRatio = worst;
    std::vector<double> grid(song.beats);
    if (doubled)
        for (std::size_t i = 0; i + 1 < song.beats.size(); ++i) grid.push_back((song.beats[i] + song.beats[i + 1]) / 2);
    std::sort(grid.begin(), grid.end());
    std::vector<double> distances;
    for (double b : beats) {
        if (b > grid.back()) break;
        auto it = std::lower_bound(grid.begin(), grid.end(), b);
        double d = 1e9;
        if (it != grid.end()) d = *it - b;
        if (it != grid.begin()) d = std::min(d, b - *std::prev(it));
        distances.push_back(d);
    }
    std::sort(distances.begin(), distances.end());
    score.drift = distances.empty() ? 0 : distances[distances.size() * 95 / 100];
    std::size_t counted = 0, onBars = 0;
    for (double bar : bars) {
        if (bar > song.bars.back() + 0.05) break;
        ++counted;
        const auto it = std::lower_bound(song.bars.begin(), song.bars.end(), bar - 0.05);
        onBars += it != song.bars.end() && std::abs(*it - bar) <= 0.05;
    }
    score.barsOnBars = counted ? static_cast<double>(onBars) / static_cast<double>(counted) : 0.0;
    return score;
}

}  // namespace drumsongs
