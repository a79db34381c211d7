// The lock-free hand-overs between the game thread and the audio thread: the command queue and
// the sample ring keep order across wrap-around, refuse what does not fit, and hold up with a
// real second thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/audio/sample_ring.h"
#include "engine/audio/spsc_queue.h"

namespace {

// Sends counted values through SpscQueue and SampleRing, so a lost, repeated or swapped item shows
// up as a wrong number. Push and Write report a refusal by returning false, and the sender decides
// whether to try again. Pop hands out one item at a time, while Read returns as many samples as
// are there.
TEST(AudioQueueTest, KeepsOrderAcrossWrapAroundAndRefusesWhenFull) {
    engine::SpscQueue<int, 8> queue;
    int next = 0;
    int expected = 0;
    // The first round pushes 8 and pops 5, leaving 3; each later round has room for 5 more. After
    // five rounds 28 values have gone in and 25 have come out, so the positions have passed the
    // end several times.
    for (int round = 0; round < 5; ++round) {
        while (queue.Push(next)) ++next;
        EXPECT_EQ(queue.SizeApprox(), 8u);
        for (int i = 0; i < 5; ++i) {
            int value = -1;
            ASSERT_TRUE(queue.Pop(value));
            EXPECT_EQ(value, expected++);
        }
    }
    int value = -1;
    while (queue.Pop(value)) EXPECT_EQ(value, expected++);
    // Equal counters mean that each accepted value came out once, 28 in all.
    EXPECT_EQ(expected, next);
}

TEST(AudioQueueTest, ASecondThreadReceivesEveryItemInOrder) {
    // Far more items than the 256 slots, so the queue wraps thousands of times while both threads
    // are running.
    constexpr int COUNT = 1'000'000;
    engine::SpscQueue<int, 256> queue;
    std::thread consumer([&] {
        int expected = 0;
        int value = 0;
        while (expected < COUNT) {
            if (!queue.Pop(value)) continue;
            if (value != expected) {
                ADD_FAILURE() << "got " << value << " instead of " << expected;
                return;
            }
            ++expected;
        }
    });
    for (int i = 0; i < COUNT; ++i) {
        while (!queue.Push(i)) std::this_thread::yield();
    }
    // Has to come before the queue and the thread object go out of scope, since the consumer uses
    // the queue by reference.
    consumer.join();
}

TEST(AudioQueueTest, TheSampleRingTakesWholeWritesOrNothing) {
    engine::SampleRing ring(10);  // rounded up to 16
    EXPECT_EQ(ring.capacity(), 16u);
    std::vector<float> block(6);
    std::vector<float> out(16);
    // Six samples do not divide 16, so the third write covers positions 12 to 17 and crosses the
    // end.
    for (int round = 0; round < 10; ++round) {
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>(round * 6 + i);
        ASSERT_TRUE(ring.Write(block.data(), block.size()));
        ASSERT_EQ(ring.Read(out.data(), out.size()), 6u);
        EXPECT_EQ(out[0], static_cast<float>(round * 6));
        EXPECT_EQ(out[5], static_cast<float>(round * 6 + 5));
    }
    EXPECT_TRUE(ring.Write(block.data(), 6));
    EXPECT_TRUE(ring.Write(block.data(), 6));
    // Twelve of 16 places are taken, so six more do not fit. None of the four that would fit is
    // written: all six count as lost and the read below still returns 12.
    EXPECT_FALSE(ring.Write(block.data(), 6));
    EXPECT_EQ(ring.lostSamples(), 6u);
    EXPECT_EQ(ring.Read(out.data(), out.size()), 12u);
}

}  // namespace
