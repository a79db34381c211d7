// PlaybackClock: the chart clock of a stage, in seconds of song position, worked out from the DSP
// clock alone, and the smoothed picture clock the notes are drawn with. It holds numbers only: the
// chart player feeds it the DSP time and the frame time and starts the song where it says, so the
// arithmetic of a fresh start, a resume in place and the smoothing can be checked by itself.
#pragma once

class PlaybackClock {
public:
    float startTime = 0.0f;   // song position the current play started from
    float startDelay = 1.0f;  // seconds from a start request to the song's start
    double initTime = 0.0;    // DSP time at which the song starts (or went on, for a resume)
    double timeShift = 0.0;   // what a resume adds so the clock goes on from the paused position
    double tmpTime = 0.0;     // chart clock
    double tmpPrevTime = 0.0;
    float tmpVisualTime = 0.0f;  // picture clock

    // Starts a play requested at `dspNow` with the song at `songPosition`. True when the song
    // stands away from startTime (a paused song resumed in place): the clock then goes on from that
    // position at once and the picture keeps where the pause froze it; otherwise the clock reads
    // startTime - startDelay now and reaches startTime as the song starts at initTime.
    // `tolerance` is how far apart two positions may be and still count as the same.
    bool Begin(double dspNow, float songPosition, float tolerance);
    // One frame: the chart clock at `dspNow`, and the picture clock moved on by `deltaTime` and,
    // whenever the chart clock has stepped, pulled halfway to it.
    void Advance(double dspNow, float deltaTime);
    double ChartTimeAt(double dspNow) const { return timeShift + (dspNow - initTime + startTime); }
    // The DSP time at which the chart clock reads `chartTime`.
    double DspTimeAt(double chartTime) const { return chartTime - timeShift + initTime - startTime; }
};
