#include "src/songs/chart_tempo.h"

#include <algorithm>

ChartTempo::ChartTempo(std::uint32_t ticksPerQuarter) : ppq(std::max<std::uint32_t>(1, ticksPerQuarter)) {
    changes.push_back({0, DEFAULT_MICROS_PER_QUARTER, 0.0});
}

void ChartTempo::AddTempo(std::uint64_t tick, std::uint32_t microsPerQuarter) {
    if (microsPerQuarter == 0) return;
    changes.push_back({tick, microsPerQuarter, 0.0});
    prepared = false;
}

void ChartTempo::AddSignature(std::uint64_t tick, std::uint32_t numerator, std::uint32_t denominatorPower) {
    const std::uint64_t beats = std::clamp<std::uint32_t>(numerator, 1, 64);
    const std::uint32_t power = std::min<std::uint32_t>(denominatorPower, 6);
    signatures.push_back({tick, std::max<std::uint64_t>(1, beats * ppq * 4 >> power)});
}

void ChartTempo::Prepare() const {
    if (prepared) return;
    // Stable, so of two changes at one tick the later one given is kept.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.tick < b.tick; });
    std::vector<Change> kept;
    for (const Change& change : changes) {
        if (!kept.empty() && kept.back().tick == change.tick) kept.back() = change;
        else kept.push_back(change);
    }
    for (size_t k = 1; k < kept.size(); ++k) {
        const Change& before = kept[k - 1];
        kept[k].seconds = before.seconds + static_cast<double>(kept[k].tick - before.tick) * before.micros / 1e6 / ppq;
    }
    changes = std::move(kept);
    prepared = true;
}

double ChartTempo::Seconds(std::uint64_t tick) const {
    Prepare();
    auto after = std::upper_bound(changes.begin(), changes.end(), tick,
                                  [](std::uint64_t t, const Change& change) { return t < change.tick; });
    const Change& change = *std::prev(after);  // the first change is at tick 0
    return change.seconds + static_cast<double>(tick - change.tick) * change.micros / 1e6 / ppq;
}

std::vector<std::uint64_t> ChartTempo::BarTicks(std::uint64_t lastTick) const {
    std::vector<Signature> sorted = signatures;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Signature& a, const Signature& b) { return a.tick < b.tick; });
    std::vector<std::uint64_t> bars;
    std::uint64_t barTicks = 4ull * ppq;
    size_t next = 0;
    std::uint64_t tick = 0;
    while (tick <= lastTick && bars.size() < MAX_BARS) {
        while (next < sorted.size() && sorted[next].tick <= tick) barTicks = sorted[next++].barTicks;
        bars.push_back(tick);
        // A signature that falls inside a bar starts a new bar at its own tick.
        std::uint64_t end = tick + barTicks;
        if (next < sorted.size() && sorted[next].tick < end) end = sorted[next].tick;
        tick = end;
    }
    return bars;
}

std::vector<double> ChartTempo::Bars(std::uint64_t lastTick) const {
    std::vector<double> bars;
    for (std::uint64_t tick : BarTicks(lastTick)) bars.push_back(Seconds(tick));
    return bars;
}
