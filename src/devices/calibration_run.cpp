/*
 * Collects taps between Start and the Advance call that ends the run, then has Calibration measure
 * them. All times must come from one clock, and Advance has to be called repeatedly, since it
 * alone finishes a run.
 */
#include "src/devices/calibration_run.h"

void CalibrationRun::Start(double now) {
    firstClick = now + LEAD_SECONDS;
    running = true;
    taps.clear();
    result.reset();
}

void CalibrationRun::Tap(double at) {
    // With Start(10), click 4 falls at 13.4, so taps count from 13.1, half a beat earlier.
    if (!running || at < ClickTime(COUNT_IN) - BEAT_SECONDS / 2.0) return;
    taps.push_back(at);
}

bool CalibrationRun::Advance(double now) {
    if (!running) return false;
    const bool allTapped = Taps() >= Calibration::TAP_COUNT;
    if (!allTapped && now < ClickTime(CLICK_COUNT - 1) + BEAT_SECONDS / 2.0) return false;
    running = false;
    // The counted clicks are COUNT_IN onwards: offsets are measured against them.
    result = Calibration::Measure(Calibration::TapOffsetsMs(taps, ClickTime(COUNT_IN), BEAT_SECONDS));
    return true;
}

bool CalibrationRun::FlashLit(double now, double visualOffset) const {
    if (!running) return false;
    for (int k = 0; k < CLICK_COUNT; ++k) {
        const double shown = ClickTime(k) + visualOffset;
        if (now >= shown && now < shown + FLASH_SECONDS) return true;
    }
    return false;
}
