#include "src/chart/playback_clock.h"

#include <cmath>

bool PlaybackClock::Begin(double dspNow, float songPosition, float tolerance) {
    timeShift = 0.0;
    const bool resumeInPlace = std::fabs(songPosition - startTime) > tolerance;
    if (resumeInPlace) {
        timeShift = static_cast<double>(songPosition) - startTime + startDelay;
        if (timeShift < 0.0) timeShift = 0.0;
    }
    initTime = dspNow + startDelay;
    tmpPrevTime = ChartTimeAt(dspNow);
    // The song position lies a frame's audio past the last reading of a paused clock: restarting the
    // picture there would make the notes jump, so a resume keeps it and lets Advance pull it along.
    if (!resumeInPlace) tmpVisualTime = static_cast<float>(tmpPrevTime);
    return resumeInPlace;
}

void PlaybackClock::Advance(double dspNow, float deltaTime) {
    tmpVisualTime += deltaTime;
    tmpTime = ChartTimeAt(dspNow);
    // The DSP clock jumps a block at a time, which would make the notes stutter; the picture runs
    // smoothly on frame time and only meets the song halfway each time the song's clock steps.
    if (std::fabs(tmpPrevTime - tmpTime) > 0.0001) tmpVisualTime = static_cast<float>((tmpVisualTime + tmpTime) * 0.5);
    tmpPrevTime = tmpTime;
}
