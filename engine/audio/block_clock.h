// BlockClock: when the last block was rendered, published by the audio thread with a sequence
// counter (the writer never waits; a reader retries when it raced a write). From it the game
// thread estimates the DSP frame of "now" between two blocks.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace engine {

class BlockClock {
public:
    // Audio thread, as it starts rendering a block: `blockEnd` is the frame count once that block
    // is done. The block's commands are taken after this, so a command sent later than the mark
    // waits for the next block, and the latency read from the clock never exceeds one block.
    void Mark(int64_t blockEnd) {
        const uint64_t s = sequence_.load(std::memory_order_relaxed);
        sequence_.store(s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        nanos_.store(Now(), std::memory_order_relaxed);
        frames_.store(blockEnd, std::memory_order_relaxed);
        sequence_.store(s + 2, std::memory_order_release);
    }

    // Game thread: the frame being played now, assuming a block starts playing when it starts
    // rendering; never beyond the end of that block.
    int64_t Frame(int blockFrames, int sampleRate) const {
        int64_t frames = 0;
        int64_t nanos = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const uint64_t before = sequence_.load(std::memory_order_acquire);
            frames = frames_.load(std::memory_order_relaxed);
            nanos = nanos_.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if ((before & 1) == 0 && sequence_.load(std::memory_order_relaxed) == before) break;
        }
        if (frames <= 0) return 0;
        const int64_t blockStart = frames - blockFrames;
        const int64_t elapsed = (Now() - nanos) * sampleRate / 1'000'000'000;
        return blockStart + (elapsed < 0 ? 0 : elapsed > blockFrames ? blockFrames : elapsed);
    }

private:
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::atomic<uint64_t> sequence_{0};
    std::atomic<int64_t> nanos_{0};
    std::atomic<int64_t> frames_{0};
};

}  // namespace engine
