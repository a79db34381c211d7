#include "src/songs/band_powers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src/songs/real_fft.h"

BandPowers::BandPowers(const MonoAudio& audio, const Progress& progress) {
    if (audio.samples.empty() || audio.sampleRate < 8000 || audio.sampleRate > 384000) return;
    rate = audio.sampleRate;
    hop = std::max(1, static_cast<int>(std::lround(rate / 200.0)));
    // About 21 ms: long enough to tell a kick's lows from a bass note's, short enough to keep hits apart.
    window = rate > 64000 ? 2048 : 1024;
    RealFft fft(static_cast<std::size_t>(window));
    const std::size_t bins = fft.Bins();
    const double binHz = static_cast<double>(rate) / window;

    // Band edges spaced evenly in log frequency, each band at least one bin wide.
    const double top = std::min(HIGHEST_HZ, rate / 2.0 - binHz);
    std::vector<int> bandOf(bins, -1);
    std::size_t bin = static_cast<std::size_t>(std::ceil(LOWEST_HZ / binHz));
    centres.assign(BANDS, 0.0);
    widths.assign(BANDS, 0);
    for (int band = 0; band < BANDS && bin < bins; ++band) {
        const double edge = LOWEST_HZ * std::pow(top / LOWEST_HZ, static_cast<double>(band + 1) / BANDS);
        const std::size_t first = bin;
        do {
            bandOf[bin] = band;
            ++bin;
        } while (bin < bins && bin * binHz < edge);
        widths[static_cast<std::size_t>(band)] = static_cast<int>(bin - first);
        centres[static_cast<std::size_t>(band)] = (static_cast<double>(first) + static_cast<double>(bin - 1)) / 2.0 * binHz;
    }

    std::vector<float> hann(static_cast<std::size_t>(window)), frame(static_cast<std::size_t>(window)), spectrum(bins);
    for (int k = 0; k < window; ++k) hann[static_cast<std::size_t>(k)] = static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * k / window));
    const std::size_t total = audio.samples.size();
    frames = total / static_cast<std::size_t>(hop) + 1;
    power.assign(frames * BANDS, 0.0f);
    const std::size_t reportEvery = std::max<std::size_t>(1, frames / 20);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t at = f * static_cast<std::size_t>(hop);
        for (std::size_t k = 0; k < frame.size(); ++k) {
            const float s = at + k < total ? audio.samples[at + k] : 0.0f;
            frame[k] = std::isfinite(s) ? s * hann[k] : 0.0f;
        }
        fft.Power(frame.data(), spectrum.data());
        float* out = &power[f * BANDS];
        for (std::size_t b = 0; b < bins; ++b) {
            if (bandOf[b] >= 0) out[bandOf[b]] += spectrum[b];
        }
        if (progress && f % reportEvery == 0) progress(static_cast<double>(f) / static_cast<double>(frames));
    }
}

std::size_t BandPowers::FrameStartingAt(double seconds) const {
    if (frames == 0) return 0;
    const double at = std::ceil(seconds * rate / hop);
    return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(frames - 1)));
}

float BandPowers::Sustain(std::size_t frame, int band) const {
    if (frame >= frames) return 0.0f;
    // Every fourth frame across the span: as steady as the full median at a quarter of the cost.
    constexpr long STRIDE = 4;
    constexpr std::size_t MOST = 64;
    const auto reach = static_cast<long>(std::lround(0.2 / FrameSeconds()));
    const auto n = static_cast<long>(frames);
    std::array<float, MOST> around{};
    std::size_t count = 0;
    for (long g = static_cast<long>(frame) - reach; g <= static_cast<long>(frame) + reach && count < MOST; g += STRIDE) {
        if (g >= 0 && g < n) around[count++] = Power(static_cast<std::size_t>(g), band);
    }
    if (count == 0) return 0.0f;
    const auto middle = around.begin() + static_cast<long>(count / 2);
    std::nth_element(around.begin(), middle, around.begin() + static_cast<long>(count));
    return *middle;
}
