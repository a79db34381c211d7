// Calibration: the input offset found from taps along a click track. Each tap's offset is its
// time minus the click it belongs to (the nearest one). The result is the median of the offsets
// after the outliers are set aside: a tap further than OUTLIER_MS from the first median is a
// missed beat or a stray touch, not the player's delay. The spread (half the range between the
// 25th and 75th percentiles of the kept taps) tells the player how steady the taps were.
#pragma once

#include <optional>
#include <span>
#include <vector>

class Calibration {
public:
    static constexpr int TAP_COUNT = 16;
    static constexpr double OUTLIER_MS = 60.0;
    // Fewer kept taps than this give no result.
    static constexpr int MIN_KEPT = 8;

    struct Result {
        double offsetMs = 0.0;
        double spreadMs = 0.0;
        int kept = 0;
        int ignored = 0;
    };

    // Offsets of taps (seconds) against clicks every `beatSeconds` from `firstClick`.
    static std::vector<double> TapOffsetsMs(std::span<const double> taps, double firstClick, double beatSeconds);
    // The median offset of `offsetsMs` without the outliers; nothing when too few taps remain.
    static std::optional<Result> Measure(std::span<const double> offsetsMs);
    static double Median(std::vector<double> values);
};
