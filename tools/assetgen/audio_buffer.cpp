#include "tools/assetgen/audio_buffer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

float AudioBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

double AudioBuffer::Rms() const {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

void AudioBuffer::Scale(double gain) {
    for (float& s : samples) s = static_cast<float>(s * gain);
}

void AudioBuffer::Mix(const AudioBuffer& other, std::size_t frame, double gain) {
    const std::size_t needed = frame + other.Frames();
    if (Frames() < needed) Resize(needed);
    for (std::size_t i = 0; i < other.Frames(); ++i) {
        for (int c = 0; c < channels; ++c) {
            const int source = other.channels == 1 ? 0 : std::min(c, other.channels - 1);
            At(frame + i, c) += static_cast<float>(other.At(i, source) * gain);
        }
    }
}

void AudioBuffer::FadeIn(double seconds) {
    const std::size_t length = std::min(Frames(), static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < length; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(length);
        for (int c = 0; c < channels; ++c) At(i, c) *= g;
    }
}

void AudioBuffer::FadeOut(double seconds) {
    const std::size_t frames = Frames();
    const std::size_t length = std::min(frames, static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < length; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(length);
        for (int c = 0; c < channels; ++c) At(frames - 1 - i, c) *= g;
    }
}

void AudioBuffer::Trim(float startThreshold, float endThreshold, double tailSeconds) {
    const std::size_t frames = Frames();
    std::size_t first = frames;
    std::size_t last = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float level = std::fabs(At(i, c));
            if (level > startThreshold) first = std::min(first, i);
            if (level > endThreshold) last = i;
        }
    }
    if (first == frames || last < first) {
        samples.clear();
        return;
    }
    const std::size_t end = std::min(frames, last + 1 + static_cast<std::size_t>(tailSeconds * sampleRate));
    samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(end * channels), samples.end());
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(first * channels));
    FadeOut(std::min(tailSeconds, 0.01));
}

}  // namespace assetgen
