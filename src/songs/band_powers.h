// BandPowers: a song's power in a few dozen log-spaced frequency bands, one frame every five
// milliseconds. The charter finds its onsets, tells its drums apart and follows its beat on this
// one reduced picture of the song, so the audio is transformed only once.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "src/songs/mono_audio.h"

class BandPowers {
public:
    static constexpr int BANDS = 32;
    static constexpr double LOWEST_HZ = 30.0;
    static constexpr double HIGHEST_HZ = 16000.0;

    using Progress = std::function<void(double fraction)>;
    // An empty picture for audio with no samples or no valid rate.
    explicit BandPowers(const MonoAudio& audio, const Progress& progress = {});

    std::size_t Frames() const { return frames; }
    int Hop() const { return hop; }
    int Window() const { return window; }
    int SampleRate() const { return rate; }
    // Seconds per frame.
    double FrameSeconds() const { return rate > 0 ? static_cast<double>(hop) / rate : 0.0; }
    // Power of `band` in `frame` (frame k's window starts at sample k * Hop()).
    float Power(std::size_t frame, int band) const { return power[frame * BANDS + static_cast<std::size_t>(band)]; }
    const float* FramePower(std::size_t frame) const { return &power[frame * BANDS]; }
    // The centre frequency of a band and how many transform bins it sums.
    double CentreHz(int band) const { return centres[static_cast<std::size_t>(band)]; }
    int BinsIn(int band) const { return widths[static_cast<std::size_t>(band)]; }
    // What `band` holds steadily around `frame`: its median over the surrounding 0.4 s. Taken from
    // the power, it leaves the short bursts of hits and not the sustained notes and chords.
    float Sustain(std::size_t frame, int band) const;
    // The first frame whose window starts at or after `seconds`, clamped to the picture.
    std::size_t FrameStartingAt(double seconds) const;

private:
    int rate = 0;
    int hop = 0;
    int window = 0;
    std::size_t frames = 0;
    std::vector<float> power;
    std::vector<double> centres;
    std::vector<int> widths;
};
