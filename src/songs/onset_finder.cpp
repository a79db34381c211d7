#include "src/songs/onset_finder.h"

#include <algorithm>
#include <cmath>

namespace {

// Log-compressed band powers from band `first` up: each band measured against the song's mean band
// power, so the same hit gives the same rise in a loud song and in a quiet one.
std::vector<float> LogBands(const BandPowers& s, int first) {
    double mean = 0;
    const std::size_t values = s.Frames() * BandPowers::BANDS;
    for (std::size_t f = 0; f < s.Frames(); ++f)
        for (int b = 0; b < BandPowers::BANDS; ++b) mean += s.Power(f, b);
    mean = values ? mean / static_cast<double>(values) : 0.0;
    const double scale = mean > 0 ? 1000.0 / mean : 0.0;
    std::vector<float> out(values);
    for (std::size_t f = 0; f < s.Frames(); ++f)
        for (int b = first; b < BandPowers::BANDS; ++b)
            out[f * BandPowers::BANDS + static_cast<std::size_t>(b)] = static_cast<float>(std::log1p(scale * s.Power(f, b)));
    return out;
}

// The rise of the log band powers from band `first` up, one value a frame.
std::vector<float> Rise(const BandPowers& s, int first) {
    constexpr int B = BandPowers::BANDS;
    std::vector<float> strength(s.Frames(), 0.0f);
    if (s.Frames() < 3) return strength;
    const std::vector<float> bands = LogBands(s, first);
    for (std::size_t f = 2; f < s.Frames(); ++f) {
        const float* now = &bands[f * B];
        const float* before = &bands[(f - 2) * B];
        float sum = 0;
        for (int b = first; b < B; ++b) {
            float reference = before[b];
            if (b > first) reference = std::max(reference, before[b - 1]);
            if (b + 1 < B) reference = std::max(reference, before[b + 1]);
            sum += std::max(0.0f, now[b] - reference);
        }
        strength[f] = sum;
    }
    return strength;
}

// The frames where `strength` peaks: the highest within 15 ms, standing out of the strength around it
// by a share of the song's typical strong onset, so that the threshold follows the song.
std::vector<std::size_t> Peaks(const std::vector<float>& strength, double frameSeconds) {
    std::vector<std::size_t> peaks;
    const auto before = static_cast<long>(std::lround(0.10 / frameSeconds));
    const auto after = static_cast<long>(std::lround(0.07 / frameSeconds));
    const auto around = static_cast<long>(std::lround(0.015 / frameSeconds));
    std::vector<float> sorted(strength);
    const auto q = static_cast<long>(sorted.size() * 98 / 100);
    std::nth_element(sorted.begin(), sorted.begin() + q, sorted.end());
    const float strong = sorted[static_cast<std::size_t>(q)];
    if (strong <= 0) return peaks;
    const float delta = 0.3f * strong;
    const auto count = static_cast<long>(strength.size());
    // Running sum for the local mean.
    std::vector<double> prefix(strength.size() + 1, 0.0);
    for (std::size_t k = 0; k < strength.size(); ++k) prefix[k + 1] = prefix[k] + strength[k];
    for (long k = 2; k < count; ++k) {
        const float v = strength[static_cast<std::size_t>(k)];
        bool isPeak = v > 0;
        for (long j = std::max(0L, k - around); isPeak && j <= std::min(count - 1, k + around); ++j) {
            if (j != k && (strength[static_cast<std::size_t>(j)] > v || (j < k && strength[static_cast<std::size_t>(j)] == v))) isPeak = false;
        }
        if (!isPeak) continue;
        const long lo = std::max(0L, k - before), hi = std::min(count, k + after + 1);
        const double mean = (prefix[static_cast<std::size_t>(hi)] - prefix[static_cast<std::size_t>(lo)]) / static_cast<double>(hi - lo);
        if (v >= mean + delta) peaks.push_back(static_cast<std::size_t>(k));
    }
    return peaks;
}

// The share of what frame `frame` adds over the frames a little before it that lies from band
// `first` up, in magnitudes.
double HighShare(const BandPowers& s, std::size_t frame, int first) {
    const std::size_t now = std::min(s.Frames() - 1, frame + 1), was = frame >= 3 ? frame - 3 : 0;
    double all = 1e-12, high = 0;
    for (int b = 0; b < BandPowers::BANDS; ++b) {
        const double r = std::max(0.0, std::sqrt(static_cast<double>(s.Power(now, b))) - std::sqrt(static_cast<double>(s.Power(was, b))));
        all += r;
        if (b >= first) high += r;
    }
    return high / all;
}

}  // namespace

std::vector<float> OnsetFinder::Strength(const BandPowers& s) { return Rise(s, 0); }

double OnsetFinder::Attack(const MonoAudio& audio, const BandPowers& s, std::size_t frame, double& peak) {
    // In log terms a hit already stands out when it has just entered the newer window, under the
    // window's faint edge, so the attack may lie anywhere from two hops before this frame's window
    // to its end. Within that span it is where a short energy envelope (1 ms steps) rises most from
    // one step to the next.
    const auto n = static_cast<long>(audio.samples.size());
    const long step = std::max<long>(1, audio.sampleRate / 1000);
    const long windowStart = static_cast<long>(frame) * s.Hop();
    const long from = std::clamp<long>(windowStart - 2L * s.Hop(), 0, n);
    const long to = std::clamp<long>(windowStart + s.Window() + step, 0, n);
    // The envelope is taken of the samples' first difference, a plain high-pass: a bass note or
    // a chord ringing under a hi-hat would otherwise blur where the hat's few milliseconds begin,
    // while every hit, a kick's too, starts with a sharp edge.
    auto energy = [&](long at) {
        double sum = 0;
        for (long k = std::max(1L, at); k < std::min(n, at + step); ++k) {
            const double v = audio.samples[static_cast<std::size_t>(k)] - audio.samples[static_cast<std::size_t>(k - 1)];
            sum += v * v;
        }
        return sum;
    };
    double bestRise = -1;
    long bestAt = std::clamp<long>(windowStart + s.Window() / 2 - s.Hop(), 0, std::max(0L, n - 1));
    double before = energy(std::max(0L, from - step));
    for (long at = from; at + step <= to; at += step) {
        const double now = energy(at);
        if (now - before > bestRise) {
            bestRise = now - before;
            bestAt = at;
        }
        before = now;
    }
    // The largest rise is inside the attack; the attack itself starts where the envelope first
    // leaves the level it had before, a twentieth of the way up to that rise.
    double base = energy(bestAt);
    for (long at = std::max(0L, bestAt - 10 * step); at < bestAt; at += step) base = std::min(base, energy(at));
    const double target = base + 0.05 * (energy(bestAt) - base);
    for (int back = 0; back < 10 && bestAt - step >= 0 && energy(bestAt - step) > target; ++back) bestAt -= step;
    peak = 0;
    for (long k = bestAt; k < std::min(n, bestAt + 10 * step); ++k) peak = std::max<double>(peak, std::abs(audio.samples[static_cast<std::size_t>(k)]));
    return static_cast<double>(bestAt) / audio.sampleRate;
}

std::vector<Onset> OnsetFinder::Find(const MonoAudio& audio, const BandPowers& s, const std::vector<float>& strength) {
    std::vector<Onset> onsets;
    if (strength.size() < 8) return onsets;
    const float silence = static_cast<float>(std::pow(10.0, SILENCE_DB / 20.0));
    for (std::size_t frame : Peaks(strength, s.FrameSeconds())) {
        Onset onset;
        onset.frame = frame;
        onset.time = Attack(audio, s, onset.frame, onset.strength);
        if (onset.strength < silence) continue;
        if (!onsets.empty() && onset.time - onsets.back().time < MIN_GAP) {
            if (onset.strength > onsets.back().strength) onsets.pop_back();
            else continue;
        }
        onsets.push_back(onset);
    }
    return onsets;
}

std::vector<Onset> OnsetFinder::WithHighBandOnsets(const MonoAudio& audio, const BandPowers& s, const std::vector<Onset>& onsets) {
    std::vector<Onset> all = onsets;
    if (s.Frames() < 8) return all;
    int first = 0;
    while (first < BandPowers::BANDS && s.CentreHz(first) < HIGHS_FROM_HZ) ++first;
    if (first >= BandPowers::BANDS) return all;
    const float silence = static_cast<float>(std::pow(10.0, SILENCE_DB / 20.0));
    std::vector<Onset> highs;
    for (std::size_t frame : Peaks(Rise(s, first), s.FrameSeconds())) {
        if (HighShare(s, frame, first) < MIN_HIGH_SHARE) continue;
        Onset onset;
        onset.frame = frame;
        onset.time = Attack(audio, s, onset.frame, onset.strength);
        if (onset.strength < silence) continue;
        const auto near = std::lower_bound(onsets.begin(), onsets.end(), onset.time - MIN_GAP,
                                           [](const Onset& o, double t) { return o.time < t; });
        if (near != onsets.end() && near->time < onset.time + MIN_GAP) continue;
        if (!highs.empty() && onset.time - highs.back().time < MIN_GAP) continue;
        onset.highsOnly = true;
        highs.push_back(onset);
    }
    all.insert(all.end(), highs.begin(), highs.end());
    std::stable_sort(all.begin(), all.end(), [](const Onset& a, const Onset& b) { return a.time < b.time; });
    return all;
}
