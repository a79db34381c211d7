// HitFilter: what keeps a drum kit's noise off the pads. A hit softer than the velocity floor is
// dropped (a pad that picks up the vibration of its neighbour sends a faint note), and so is a hit
// on a pad that already sounded less than the guard time before (one strike read twice, or
// crosstalk that happens to map to the same pad). Each pad keeps its own guard.
#pragma once

#include <array>

#include "src/chart/chart_limits.h"

class HitFilter {
public:
    static constexpr int DEFAULT_VELOCITY_FLOOR = 8;
    static constexpr double DEFAULT_GUARD_MS = 30.0;

    int velocityFloor = DEFAULT_VELOCITY_FLOOR;  // lowest velocity that counts, 1 to 127
    double guardMs = DEFAULT_GUARD_MS;           // per pad, 0 lets every hit through

    // Whether a hit of `velocity` on `pad` at `seconds` counts; a counted hit starts the pad's guard.
    bool Accept(int pad, int velocity, double seconds);
    // Forgets every pad's last hit (a new stage, a jump back in the song).
    void Reset();

private:
    std::array<double, PAD_COUNT> lastHit{};
    std::array<bool, PAD_COUNT> sounded{};
};
