// SongStretcher: a song played slower at unchanged pitch, for practice. Rubber Band stretches the
// song's PCM in its offline mode (it studies the whole song first, which gives the cleanest
// result) on a worker thread, so neither the audio thread nor the game's frames wait on it;
// the game polls until the stretched song is ready.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <future>
#include <memory>
#include <vector>

class SongStretcher {
public:
    static constexpr double MIN_SPEED = 0.5;
    static constexpr double MAX_SPEED = 1.0;

    struct Pcm {
        std::vector<float> samples;  // interleaved
        int channels = 2;
        int sampleRate = 48000;
        size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    };

    // Stretches at once on the calling thread: `speed` 0.5..1.0 (clamped); 1.0 returns a copy.
    static Pcm Stretch(const Pcm& song, double speed);

    // Reads `frames` frames from `firstFrame` on of a sound file (a streamed song); nothing when
    // it cannot be read.
    static std::optional<Pcm> ReadExcerpt(const std::filesystem::path& file, int64_t firstFrame, int64_t frames);

    // Starts stretching on a worker thread.
    void Start(std::shared_ptr<const Pcm> song, double speed);
    // The same for an excerpt of a sound file, read on the worker thread too (an empty song when
    // the file cannot be read).
    void StartFromFile(std::filesystem::path file, int64_t firstFrame, int64_t frames, double speed);
    bool IsReady() const;
    // The stretched song once ready (nothing before); waits only when not ready yet.
    std::shared_ptr<const Pcm> Take();

private:
    std::future<std::shared_ptr<const Pcm>> pending;
};
