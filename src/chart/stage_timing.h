// StageTiming: where a stage's picture and judging stand against its chart clock. The chart clock
// follows the song as it is rendered; the player hears that song `lead` seconds later (the audio
// output's latency, then the player's own calibration on top). Notes are drawn, and taps judged,
// at the song position the player hears, so a note lands on its target as its drum is heard and
// a drummer striking with the song is on time. A note then rests on its target for REST_SECONDS
// before it leaves play, whatever the lead, so every judgement border keeps its distance from
// the landing.
//
// The device settings make it (DeviceInput) and hand it to the stage when the stage starts; a
// stage started without them uses the audio output's own latency.
#pragma once

#include "src/core/constants.h"

class Drum;

class StageTiming {
public:
    // How long a landed note stays in play: from the picture's landing to the chart's removal.
    static constexpr double REST_SECONDS =
        static_cast<double>(Constants::GameModel::VISUAL_DELAY) - Constants::GameModel::MISS_MARGIN;

    double lead = 0.0;          // seconds from the chart clock to the song as heard
    double visualOffset = 0.0;  // seconds the drawing is held back further (a slow screen)

    // The running audio output's latency plus `calibration` seconds.
    static StageTiming ForOutput(double calibration = 0.0, double visualOffset = 0.0);

    // The song position the player hears when the chart clock reads `chartTime`.
    double Heard(double chartTime) const { return chartTime - lead; }
    // The chart clock at which the player hears song position `heard`.
    double ChartTimeOf(double heard) const { return heard + lead; }
    // The chart clock at which a note lands on its target, and at which it leaves play.
    double Landing(const Drum& drum) const;
    double Leaving(const Drum& drum) const { return Landing(drum) + REST_SECONDS; }
    // How far a note has fallen at heard song position `heard`: 0 at its start, 1 on its target
    // (and beyond while it rests there).
    static double Fall(const Drum& drum, double heard);
    // The signed error of a tap heard at `heard` against its note's landing, in milliseconds.
    static double ErrorMs(const Drum& drum, double heard);
};
