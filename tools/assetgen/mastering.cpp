#include "tools/assetgen/mastering.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

constexpr double LOOKAHEAD_SECONDS = 0.004;
constexpr double RELEASE_SECONDS = 0.12;

}  // namespace

double Mastering::ToDb(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }
double Mastering::FromDb(double db) { return std::pow(10.0, db / 20.0); }

void Mastering::NormalizePeak(AudioBuffer& buffer, double peakDb) {
    const float peak = buffer.Peak();
    if (peak > 0.0f) buffer.Scale(FromDb(peakDb) / peak);
}

void Mastering::Limit(AudioBuffer& buffer, float ceiling) {
    const std::size_t frames = buffer.Frames();
    if (frames == 0) return;
    // Gain each frame needs on its own.
    std::vector<float> gain(frames, 1.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (int c = 0; c < buffer.channels; ++c) peak = std::max(peak, std::fabs(buffer.At(i, c)));
        if (peak > ceiling) gain[i] = ceiling / peak;
    }
    // Ramp down ahead of each peak (look-ahead attack), then recover slowly (release): both passes
    // only ever lower the gain, so every frame stays under the ceiling.
    const auto lookahead = static_cast<float>(LOOKAHEAD_SECONDS * buffer.sampleRate);
    const float attackStep = 1.0f / lookahead;
    for (std::size_t i = frames - 1; i-- > 0;) gain[i] = std::min(gain[i], gain[i + 1] + attackStep);
    const float releaseStep = 1.0f / static_cast<float>(RELEASE_SECONDS * buffer.sampleRate);
    for (std::size_t i = 1; i < frames; ++i) gain[i] = std::min(gain[i], gain[i - 1] + releaseStep);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < buffer.channels; ++c) {
            buffer.At(i, c) = std::clamp(buffer.At(i, c) * gain[i], -ceiling, ceiling);
        }
    }
}

void Mastering::Master(AudioBuffer& buffer, double targetRmsDb, double ceilingDb) {
    const auto ceiling = static_cast<float>(FromDb(ceilingDb));
    const AudioBuffer original = buffer;
    double preGain = FromDb(targetRmsDb) / std::max(original.Rms(), 1e-9);
    // Limiting lowers the RMS a little; a few passes converge on the target.
    for (int pass = 0; pass < 4; ++pass) {
        buffer = original;
        buffer.Scale(preGain);
        Limit(buffer, ceiling);
        const double errorDb = targetRmsDb - ToDb(buffer.Rms());
        if (std::fabs(errorDb) < 0.05) break;
        preGain *= FromDb(errorDb);
    }
}

}  // namespace assetgen
