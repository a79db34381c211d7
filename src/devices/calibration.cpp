/*
 * Turns tap times into one delay figure in two steps: TapOffsetsMs measures each tap against its
 * nearest click, then Measure drops outliers around a first median and takes the median again. The
 * functions share no state, and times go in as seconds while offsets come out as milliseconds.
 */
#include "src/devices/calibration.h"

#include <algorithm>
#include <cmath>

double Calibration::Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

std::vector<double> Calibration::TapOffsetsMs(std::span<const double> taps, double firstClick, double beatSeconds) {
    std::vector<double> offsets;
    if (beatSeconds <= 0.0) return offsets;
    for (double tap : taps) {
        // A tap ahead of the first click is held to click 0: 0.35 s early at a 0.6 s beat rounds
        // to -1, yet counts as -350 ms.
        const double beat = std::max(0.0, std::round((tap - firstClick) / beatSeconds));
        offsets.push_back((tap - (firstClick + beat * beatSeconds)) * 1000.0);
    }
    return offsets;
}

namespace {

// Interpolates between neighbours: 0.75 of 8 values is position 5.25, a quarter of the way from
// sorted[5] to sorted[6]. Needs a non-empty, sorted list.
double Percentile(const std::vector<double>& sorted, double fraction) {
    const double at = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

}  // namespace

std::optional<Calibration::Result> Calibration::Measure(std::span<const double> offsetsMs) {
    if (offsetsMs.empty()) return std::nullopt;
    const double first = Median(std::vector<double>(offsetsMs.begin(), offsetsMs.end()));
    std::vector<double> kept;
    for (double offset : offsetsMs) {
        if (std::fabs(offset - first) <= OUTLIER_MS) kept.push_back(offset);
    }
    if (static_cast<int>(kept.size()) < MIN_KEPT) return std::nullopt;
    std::sort(kept.begin(), kept.end());
    Result result;
    result.offsetMs = Median(kept);
    result.spreadMs = (Percentile(kept, 0.75) - Percentile(kept, 0.25)) / 2.0;
    result.kept = static_cast<int>(kept.size());
    result.ignored = static_cast<int>(offsetsMs.size() - kept.size());
    return result;
}
