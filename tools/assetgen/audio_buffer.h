// Interleaved float audio in memory, with the few measurements and edits the generator needs.
#pragma once

#include <cstddef>
#include <vector>

namespace assetgen {

struct AudioBuffer {
    int sampleRate = 48000;
    int channels = 2;
    std::vector<float> samples;  // interleaved

    AudioBuffer() = default;
    AudioBuffer(int sampleRate, int channels, std::size_t frames)
        : sampleRate(sampleRate), channels(channels), samples(frames * static_cast<std::size_t>(channels), 0.0f) {}

    std::size_t Frames() const { return channels == 0 ? 0 : samples.size() / static_cast<std::size_t>(channels); }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
    float& At(std::size_t frame, int channel) { return samples[frame * static_cast<std::size_t>(channels) + channel]; }
    float At(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) + channel];
    }

    float Peak() const;
    double Rms() const;
    void Scale(double gain);
    // Adds `other` (same rate and channel count, or mono into any) starting at `frame`, growing as needed.
    void Mix(const AudioBuffer& other, std::size_t frame, double gain = 1.0);
    // Linear fades at the ends, in seconds.
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    void Resize(std::size_t frames) { samples.resize(frames * static_cast<std::size_t>(channels), 0.0f); }
    // Drops frames before the first one louder than `startThreshold` and after the last one louder
    // than `endThreshold`, keeping `tailSeconds` of decay after that so the sound is not cut abruptly.
    void Trim(float startThreshold, float endThreshold, double tailSeconds);
};

}  // namespace assetgen
