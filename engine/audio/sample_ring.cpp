#include "engine/audio/sample_ring.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

SampleRing::SampleRing(size_t minCapacity)
    : buffer_(std::bit_ceil(std::max<size_t>(minCapacity, 2))), mask_(buffer_.size() - 1) {}

bool SampleRing::Write(const float* samples, size_t count) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    const size_t head = head_.load(std::memory_order_acquire);
    if (buffer_.size() - (tail - head) < count) {
        lost_.fetch_add(count, std::memory_order_relaxed);
        return false;
    }
    const size_t start = tail & mask_;
    const size_t first = std::min(count, buffer_.size() - start);
    std::memcpy(buffer_.data() + start, samples, first * sizeof(float));
    std::memcpy(buffer_.data(), samples + first, (count - first) * sizeof(float));
    tail_.store(tail + count, std::memory_order_release);
    return true;
}

size_t SampleRing::Read(float* out, size_t max) {
    const size_t head = head_.load(std::memory_order_relaxed);
    const size_t tail = tail_.load(std::memory_order_acquire);
    const size_t count = std::min(max, tail - head);
    const size_t start = head & mask_;
    const size_t first = std::min(count, buffer_.size() - start);
    std::memcpy(out, buffer_.data() + start, first * sizeof(float));
    std::memcpy(out + first, buffer_.data(), (count - first) * sizeof(float));
    head_.store(head + count, std::memory_order_release);
    return count;
}

}  // namespace engine
