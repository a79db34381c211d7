// SpscQueue: a fixed-size, lock-free queue for exactly one producer thread and one consumer
// thread. The game thread pushes audio commands, the audio thread pops them; neither ever waits,
// allocates or takes a lock. Capacity is a power of two so indices wrap with a mask.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>

namespace engine {

template <class T, size_t CAPACITY>
class SpscQueue {
    static_assert(CAPACITY >= 2 && (CAPACITY & (CAPACITY - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "elements are copied across threads by value");

public:
    static constexpr size_t capacity() { return CAPACITY; }

    // Producer side. False when the queue is full; nothing is written then.
    bool Push(const T& item) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - cachedHead_ == CAPACITY) {
            cachedHead_ = head_.load(std::memory_order_acquire);
            if (tail - cachedHead_ == CAPACITY) return false;
        }
        slots_[tail & MASK] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the queue is empty.
    bool Pop(T& out) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == cachedTail_) {
            cachedTail_ = tail_.load(std::memory_order_acquire);
            if (head == cachedTail_) return false;
        }
        out = slots_[head & MASK];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Approximate when called while the other side is working; exact when it is idle.
    size_t SizeApprox() const { return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire); }

private:
    static constexpr size_t MASK = CAPACITY - 1;
    static constexpr size_t LINE = 64;

    // Producer and consumer indices live on their own cache lines so the two threads do not
    // invalidate each other's line on every operation.
    alignas(LINE) std::atomic<size_t> tail_{0};
    size_t cachedHead_ = 0;  // producer's last view of head_
    alignas(LINE) std::atomic<size_t> head_{0};
    size_t cachedTail_ = 0;  // consumer's last view of tail_
    alignas(LINE) std::array<T, CAPACITY> slots_{};
};

}  // namespace engine
