// CalibrationRun: one pass of the click track. Clicks sound every BEAT_SECONDS on the audio clock,
// COUNT_IN of them to settle into the beat, then Calibration::TAP_COUNT more for the player to tap
// along. Taps are timed on the same clock; the run ends after the last click's beat (or when all
// the taps are in) and measures the offset. The visual part needs no taps: the flash of each
// click is shown `visualOffset` seconds after it sounds.
#pragma once

#include <optional>
#include <vector>

#include "src/devices/calibration.h"

class CalibrationRun {
public:
    static constexpr double BEAT_SECONDS = 0.6;  // 100 beats per minute
    static constexpr int COUNT_IN = 4;
    static constexpr int CLICK_COUNT = COUNT_IN + Calibration::TAP_COUNT;
    static constexpr double LEAD_SECONDS = 1.0;  // from the start to the first click
    static constexpr double FLASH_SECONDS = 0.1;

    // Starts the clicks LEAD_SECONDS after `now` (audio clock).
    void Start(double now);
    bool Running() const { return running; }
    // The audio-clock time of click `k`.
    double ClickTime(int k) const { return firstClick + k * BEAT_SECONDS; }
    // A tap at `at` (audio clock); taps before the counted beats are ignored.
    void Tap(double at);
    int Taps() const { return static_cast<int>(taps.size()); }
    // Ends the run once its time is over; true when it ended on this call.
    bool Advance(double now);
    // Whether the flash is lit at `now`, drawn `visualOffset` seconds after each click.
    bool FlashLit(double now, double visualOffset) const;

    // The measurement of the last finished run; nothing when it was not usable.
    std::optional<Calibration::Result> result;

private:
    double firstClick = 0.0;
    bool running = false;
    std::vector<double> taps;
};
