#include "src/devices/hit_filter.h"

#include <cstddef>

bool HitFilter::Accept(int pad, int velocity, double seconds) {
    if (pad < 0 || pad >= PAD_COUNT) return false;
    if (velocity < velocityFloor) return false;
    const auto index = static_cast<std::size_t>(pad);
    // A hit earlier than the last one (the clock went back) is a fresh start, not a double.
    if (sounded[index] && seconds >= lastHit[index] && (seconds - lastHit[index]) * 1000.0 < guardMs) return false;
    sounded[index] = true;
    lastHit[index] = seconds;
    return true;
}

void HitFilter::Reset() { sounded.fill(false); }
