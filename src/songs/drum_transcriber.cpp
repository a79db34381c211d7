#include "src/songs/drum_transcriber.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int B = BandSpectrogram::BANDS;
constexpr int K = DrumTranscriber::SHAPES;
constexpr int ROUNDS_FIXED = 30;    // activations only, against the seeded shapes
constexpr int ROUNDS_LEARNED = 40;  // then shapes and activations together

using Row = std::array<float, B>;

double Bell(double hz, double centre, double octaves) {
    const double d = std::log2(hz / centre) / octaves;
    return std::exp(-0.5 * d * d);
}

// How each kind of sound spreads over the bands, before the song refines it.
std::array<Row, K> Seeds(const BandSpectrogram& s) {
    std::array<Row, K> w{};
    for (int b = 0; b < B; ++b) {
        const double hz = std::max(1.0, s.CentreHz(b));
        const double width = std::sqrt(static_cast<double>(std::max(1, s.BinsIn(b))));
        const double shape[K] = {
            Bell(hz, 60, 0.6) + 0.08 * Bell(hz, 3500, 1.0),                      // kick
            0.6 * Bell(hz, 220, 0.5) + 0.5 * Bell(hz, 3500, 1.4) / width * 3,    // snare
            Bell(hz, 9000, 0.7) / width * 3,                                     // hi-hat
            Bell(hz, 150, 0.6) + 0.05 * Bell(hz, 2500, 1.0),                     // tom
            Bell(hz, 6000, 1.6) / width * 3,                                     // cymbal
            Bell(hz, 110, 0.8) + 0.3 * Bell(hz, 300, 0.8),                        // low pitched notes
            Bell(hz, 700, 1.0),                                                  // chords and melody
        };
        for (int k = 0; k < K; ++k) w[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)] = static_cast<float>(shape[k] + 1e-4);
    }
    return w;
}

void Normalise(Row& row) {
    float sum = 0;
    for (float v : row) sum += v;
    if (sum > 0) for (float& v : row) v /= sum;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    const auto at = static_cast<long>(std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[static_cast<std::size_t>(at)];
}

}  // namespace

std::vector<Row> DrumTranscriber::Rises(const BandSpectrogram& s, const std::vector<Onset>& onsets) {
    std::vector<Row> rises(onsets.size());
    if (s.Frames() == 0) return rises;
    const double windowSeconds = static_cast<double>(s.Window()) / s.SampleRate();
    for (std::size_t j = 0; j < onsets.size(); ++j) {
        // After: the loudest of the first frames starting on the attack; before: the frame ending on it.
        const std::size_t after = s.FrameStartingAt(onsets[j].time - 0.002);
        const double beforeStart = onsets[j].time - windowSeconds;
        const std::size_t before = beforeStart > 0 ? s.FrameStartingAt(beforeStart) : 0;
        for (int b = 0; b < B; ++b) {
            float now = 0;
            for (std::size_t f = after; f < std::min(s.Frames(), after + 3); ++f) now = std::max(now, s.Power(f, b));
            const float was = beforeStart > 0 ? s.Power(before, b) : 0.0f;
            rises[j][static_cast<std::size_t>(b)] = std::max(0.0f, std::sqrt(now) - std::sqrt(was));
        }
    }
    return rises;
}

std::vector<DrumTranscriber::Heard> DrumTranscriber::Transcribe(const BandSpectrogram& s, const std::vector<Onset>& onsets) {
    const std::size_t m = onsets.size();
    std::vector<Heard> heard(m);
    if (m == 0 || s.Frames() == 0) return heard;
    const std::vector<Row> v = Rises(s, onsets);
    std::array<Row, K> w = Seeds(s);
    for (Row& row : w) Normalise(row);
    // Activations start even; multiplicative updates keep everything non-negative.
    std::vector<std::array<float, K>> h(m);
    for (std::size_t j = 0; j < m; ++j) {
        float total = 0;
        for (float x : v[j]) total += x;
        h[j].fill(total / K + 1e-9f);
    }
    std::vector<Row> approx(m);
    auto reconstruct = [&] {
        for (std::size_t j = 0; j < m; ++j) {
            for (int b = 0; b < B; ++b) {
                float sum = 1e-12f;
                for (int k = 0; k < K; ++k) sum += w[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)] * h[j][static_cast<std::size_t>(k)];
                approx[j][static_cast<std::size_t>(b)] = sum;
            }
        }
    };
    // Divergence updates: the quiet high bands count for as much as the loud low ones.
    for (int round = 0; round < ROUNDS_FIXED + ROUNDS_LEARNED; ++round) {
        reconstruct();
        for (std::size_t j = 0; j < m; ++j) {
            for (int k = 0; k < K; ++k) {
                double num = 0, den = 0;
                for (int b = 0; b < B; ++b) {
                    const float wk = w[static_cast<std::size_t>(k)][static_cast<std::size_t>(b)];
                    num += wk * v[j][static_cast<std::size_t>(b)] / approx[j][static_cast<std::size_t>(b)];
                    den += wk;
                }
                h[j][static_cast<std::size_t>(k)] *= static_cast<float>(num / std::max(den, 1e-12));
            }
        }
        if (round < ROUNDS_FIXED) continue;
        reconstruct();
        for (int k = 0; k < K; ++k) {
            Row& wk = w[static_cast<std::size_t>(k)];
            for (int b = 0; b < B; ++b) {
                double num = 0, den = 0;
                for (std::size_t j = 0; j < m; ++j) {
                    num += h[j][static_cast<std::size_t>(k)] * v[j][static_cast<std::size_t>(b)] / approx[j][static_cast<std::size_t>(b)];
                    den += h[j][static_cast<std::size_t>(k)];
                }
                wk[static_cast<std::size_t>(b)] *= static_cast<float>(num / std::max(den, 1e-12));
            }
            Normalise(wk);
        }
    }

    // A drum is heard where it carries a good share of the onset and is not far below that drum's
    // own usual loudness in the song; the pitched shapes are never charted.
    std::array<double, DRUMS> typical{};
    double loudest = 1e-12;
    for (int k = 0; k < DRUMS; ++k) {
        std::vector<double> levels;
        for (std::size_t j = 0; j < m; ++j) levels.push_back(h[j][static_cast<std::size_t>(k)]);
        typical[static_cast<std::size_t>(k)] = Percentile(levels, 0.95);
        loudest = std::max(loudest, typical[static_cast<std::size_t>(k)]);
    }
    for (std::size_t j = 0; j < m; ++j) {
        double total = 1e-12;
        for (int k = 0; k < K; ++k) total += h[j][static_cast<std::size_t>(k)];
        for (int k = 0; k < DRUMS; ++k) {
            const double a = h[j][static_cast<std::size_t>(k)];
            if (a / total >= 0.2 && a >= 0.15 * typical[static_cast<std::size_t>(k)]) {
                heard[j].level[static_cast<std::size_t>(k)] = std::clamp(a / typical[static_cast<std::size_t>(k)], 0.01, 1.0);
            }
        }
    }
    return heard;
}
