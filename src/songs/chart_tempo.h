// ChartTempo: seconds of any tick of a chart whose tempo changes, and its bar lines. The changes
// are sorted once with the seconds at which each begins, so a lookup is a binary search; charts
// with thousands of tempo changes (hand-synced to a live recording) read in linear time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ChartTempo {
public:
    static constexpr std::uint32_t DEFAULT_MICROS_PER_QUARTER = 500000;  // 120 beats per minute
    static constexpr size_t MAX_BARS = 100000;

    explicit ChartTempo(std::uint32_t ticksPerQuarter);
    // A tempo from `tick` on (microseconds a quarter note); the last one given at a tick wins.
    void AddTempo(std::uint64_t tick, std::uint32_t microsPerQuarter);
    // A time signature from `tick` on: `numerator` beats of 1/2^`denominatorPower` notes.
    void AddSignature(std::uint64_t tick, std::uint32_t numerator, std::uint32_t denominatorPower);

    double Seconds(std::uint64_t tick) const;
    // Bar lines up to `lastTick` (4/4 until the first signature), in ticks and in seconds.
    std::vector<std::uint64_t> BarTicks(std::uint64_t lastTick) const;
    std::vector<double> Bars(std::uint64_t lastTick) const;

private:
    struct Change {
        std::uint64_t tick;
        std::uint32_t micros;
        double seconds;  // when it begins
    };
    struct Signature {
        std::uint64_t tick;
        std::uint64_t barTicks;
    };
    void Prepare() const;

    std::uint32_t ppq;
    mutable std::vector<Change> changes;
    mutable bool prepared = true;
    std::vector<Signature> signatures;
};
