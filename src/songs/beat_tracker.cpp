#include "src/songs/beat_tracker.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LOCAL_SECONDS = 4.0;   // span each local tempo is measured over
constexpr double LOCAL_STEP = 1.0;
constexpr double TIGHTNESS = 30.0;      // how hard the beat resists leaving the local tempo
constexpr std::size_t FIT_BEATS = 3;    // beats on one side in the smoothing fit

double Correlation(const std::vector<float>& x, std::size_t from, std::size_t to, double lag) {
    // Linear interpolation between whole lags, so a period can be scored at any fraction.
    const auto whole = static_cast<std::size_t>(lag);
    const double part = lag - static_cast<double>(whole);
    double sum = 0;
    for (std::size_t k = from + whole + 1; k < to; ++k) {
        const double shifted = (1 - part) * x[k - whole] + part * x[k - whole - 1];
        sum += x[k] * shifted;
    }
    const double n = static_cast<double>(to - from) - lag;
    return n > 0 ? sum / n : 0.0;
}

struct Line {
    double at = 0;     // the line's value at the beat asked for
    double error = 0;  // mean squared distance of the beats from the line
};

// The least-squares line through times[lo..hi] against their index, read at `at`.
Line FitLine(const std::vector<double>& times, std::size_t lo, std::size_t hi, std::size_t at) {
    Line line;
    const double count = static_cast<double>(hi - lo + 1);
    if (hi <= lo) {
        line.at = times[at];
        line.error = 1e9;  // a single beat says nothing about its neighbours
        return line;
    }
    double si = 0, sf = 0, sii = 0, sif = 0;
    for (std::size_t j = lo; j <= hi; ++j) {
        const double u = static_cast<double>(j) - static_cast<double>(at);
        si += u;
        sf += times[j];
        sii += u * u;
        sif += u * times[j];
    }
    const double denominator = count * sii - si * si;
    const double slope = denominator > 0 ? (count * sif - si * sf) / denominator : 0;
    const double intercept = (sf - slope * si) / count;
    for (std::size_t j = lo; j <= hi; ++j) {
        const double d = times[j] - (intercept + slope * (static_cast<double>(j) - static_cast<double>(at)));
        line.error += d * d / count;
    }
    line.at = intercept;
    return line;
}

}  // namespace

double BeatTracker::Period(const std::vector<float>& x, std::size_t from, std::size_t to, double frameSeconds,
                           double slowestBpm, double fastestBpm, double preferredBpm) {
    const double minLag = 60.0 / fastestBpm / frameSeconds;
    const double maxLag = 60.0 / slowestBpm / frameSeconds;
    if (to <= from || static_cast<double>(to - from) < 4 * maxLag) return 0;
    // Each candidate is scored by the line-up one to four periods later, so its multiples agree.
    auto score = [&](double lag) {
        double s = 0;
        for (int m = 1; m <= 4; ++m) s += Correlation(x, from, to, lag * m);
        return s;
    };
    double best = 0, bestScore = -1;
    for (double lag = std::floor(minLag); lag <= std::ceil(maxLag); lag += 1.0) {
        const double tempo = 60.0 / (lag * frameSeconds);
        const double lean = std::exp(-0.5 * std::pow(std::log2(tempo / preferredBpm) / 0.9, 2));
        const double s = score(lag) * lean;
        if (s > bestScore) {
            bestScore = s;
            best = lag;
        }
    }
    // Golden-section search within a frame of the best whole lag.
    double lo = best - 1, hi = best + 1;
    for (int i = 0; i < 24; ++i) {
        const double a = hi - (hi - lo) * 0.618, b = lo + (hi - lo) * 0.618;
        if (score(a) > score(b)) hi = b;
        else lo = a;
    }
    return (lo + hi) / 2;
}

BeatTracker::Grid BeatTracker::Track(const std::vector<float>& raw, double frameSeconds, double frameOffset,
                                     const std::vector<double>& attacks, double aroundBpm) {
    Grid grid;
    if (raw.empty() || frameSeconds <= 0) return grid;
    // Take out the slowly moving level, so only the peaks line up.
    std::vector<float> x(raw.size());
    {
        const auto half = static_cast<long>(0.2 / frameSeconds);
        std::vector<double> prefix(raw.size() + 1, 0.0);
        for (std::size_t k = 0; k < raw.size(); ++k) prefix[k + 1] = prefix[k] + raw[k];
        const auto n = static_cast<long>(raw.size());
        for (long k = 0; k < n; ++k) {
            const long lo = std::max(0L, k - half), hi = std::min(n, k + half + 1);
            const double mean = (prefix[static_cast<std::size_t>(hi)] - prefix[static_cast<std::size_t>(lo)]) / static_cast<double>(hi - lo);
            x[static_cast<std::size_t>(k)] = static_cast<float>(std::max(0.0, raw[static_cast<std::size_t>(k)] - mean));
        }
    }
    const double period = aroundBpm > 0
                              ? Period(x, 0, x.size(), frameSeconds, aroundBpm / AROUND, aroundBpm * AROUND, aroundBpm)
                              : Period(x, 0, x.size(), frameSeconds, SLOWEST_BPM, FASTEST_BPM, 120.0);
    if (period <= 0) return grid;
    grid.bpm = 60.0 / (period * frameSeconds);

    // The local period every few seconds, kept within a fifth of the song's.
    const auto span = static_cast<std::size_t>(LOCAL_SECONDS / frameSeconds);
    const auto step = static_cast<std::size_t>(LOCAL_STEP / frameSeconds);
    std::vector<double> local(x.size(), period);
    if (x.size() > span) {
        std::vector<std::pair<std::size_t, double>> points;
        for (std::size_t from = 0; from + span <= x.size(); from += step) {
            const double bpm = grid.bpm;
            double p = Period(x, from, from + span, frameSeconds, bpm / 1.2, bpm * 1.2, bpm);
            if (p <= 0) p = period;
            points.push_back({from + span / 2, p});
        }
        // A median of three steadies a local tempo thrown by a fill or a break.
        std::vector<double> steady(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            double a = points[i > 0 ? i - 1 : i].second, b = points[i].second, c = points[i + 1 < points.size() ? i + 1 : i].second;
            steady[i] = std::max(std::min(a, b), std::min(std::max(a, b), c));
        }
        for (std::size_t k = 0; k < x.size(); ++k) {
            auto it = std::lower_bound(points.begin(), points.end(), k, [](const auto& p, std::size_t f) { return p.first < f; });
            const std::size_t i = static_cast<std::size_t>(std::min<long>(it - points.begin(), static_cast<long>(points.size()) - 1));
            local[k] = steady[i];
        }
    }

    // Dynamic programming: each frame's best score as a beat is its strength plus the best earlier
    // beat about one local period back, penalised by how far the gap strays from that period.
    const std::size_t n = x.size();
    std::vector<double> score(n, 0.0);
    std::vector<long> previous(n, -1);
    double scale = 0;
    for (float v : x) scale = std::max<double>(scale, v);
    if (scale <= 0) return grid;
    for (std::size_t t = 0; t < n; ++t) {
        const double p = local[t];
        const auto lo = static_cast<long>(t) - static_cast<long>(std::ceil(p * 1.5));
        const auto hi = static_cast<long>(t) - static_cast<long>(std::floor(p * 0.67));
        double best = 0;
        long from = -1;
        for (long q = std::max(0L, lo); q <= hi && q >= 0; ++q) {
            const double gap = std::log((static_cast<double>(t) - static_cast<double>(q)) / p);
            const double s = score[static_cast<std::size_t>(q)] - TIGHTNESS * gap * gap;
            if (from < 0 || s > best) {
                best = s;
                from = q;
            }
        }
        score[t] = x[t] / scale + (from >= 0 ? std::max(0.0, best) : 0.0);
        previous[t] = from >= 0 && best > 0 ? from : -1;
    }
    // The last beat is the best-scoring frame within the final period.
    std::size_t end = n - 1;
    const auto lastSpan = static_cast<std::size_t>(std::ceil(local[n - 1]));
    for (std::size_t t = n > lastSpan ? n - lastSpan : 0; t < n; ++t) {
        if (score[t] > score[end] || end == n - 1) end = t;
    }
    std::vector<double> frames;
    for (long t = static_cast<long>(end); t >= 0; t = previous[static_cast<std::size_t>(t)]) frames.push_back(static_cast<double>(t));
    std::reverse(frames.begin(), frames.end());

    std::vector<double> times;
    for (double f : frames) {
        double t = f * frameSeconds + frameOffset;
        const auto it = std::lower_bound(attacks.begin(), attacks.end(), t - SNAP);
        if (it != attacks.end() && std::abs(*it - t) <= SNAP) {
            const auto next = std::next(it);
            t = next != attacks.end() && std::abs(*next - t) < std::abs(*it - t) ? *next : *it;
        }
        times.push_back(t);
    }
    // A straight line through each beat and its neighbours on one side evens out a drummer's push
    // and pull and the frame steps of beats that had no attack to stand on. Of the two sides, the
    // one the line fits better wins, so a beat where the tempo changes keeps to its own side's tempo.
    for (std::size_t i = 0; i < times.size(); ++i) {
        const Line before = FitLine(times, i >= FIT_BEATS ? i - FIT_BEATS : 0, i, i);
        const Line after = FitLine(times, i, std::min(times.size() - 1, i + FIT_BEATS), i);
        grid.beats.push_back(std::max(0.0, before.error <= after.error ? before.at : after.at));
    }
    return grid;
}
