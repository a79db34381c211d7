// SampleRing: a lock-free single-producer, single-consumer ring of float samples. The audio
// thread writes each mixed block into it without waiting; the game thread drains it to the WAV
// recorder and the capture buffer, the two places that may allocate and touch files.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SampleRing {
public:
    // Capacity in samples, rounded up to a power of two. Allocates; call before the audio starts.
    explicit SampleRing(size_t minCapacity);

    // Producer: writes all `count` samples or, when they do not fit, none and counts them lost.
    bool Write(const float* samples, size_t count);
    // Consumer: reads up to `max` samples; returns how many were read.
    size_t Read(float* out, size_t max);

    size_t capacity() const { return buffer_.size(); }
    uint64_t lostSamples() const { return lost_.load(std::memory_order_relaxed); }

private:
    std::vector<float> buffer_;
    size_t mask_;
    alignas(64) std::atomic<size_t> tail_{0};
    alignas(64) std::atomic<size_t> head_{0};
    std::atomic<uint64_t> lost_{0};
};

}  // namespace engine
