// PadHit: one strike from any input device: which pad it plays (the pad index the chart and the
// kit use), the song position it happened at when the device can tell, and how hard it was
// (1 to 127; a key or a button always strikes at full strength).
#pragma once

#include <optional>

struct PadHit {
    static constexpr int FULL_VELOCITY = 127;

    int pad = 0;
    std::optional<double> time;
    int velocity = FULL_VELOCITY;
};
