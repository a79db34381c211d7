// Drum: one entry of a chart, a note on one of the six pads or a stage marker. The play routine
// and the notes controller share the same instances, so the flags set by one are seen by the other.
#pragma once

class Drum {
public:
    static constexpr int STAGE_MARKER = 21;  // DrumNumber of a marker between two stages

    Drum(int drum, int queueNumber, float timeStamp, float timeLength);

    bool IsStageMarker() const { return DrumNumber == STAGE_MARKER; }

    int DrumNumber;                    // the index of the pad that plays the note (0 to 5), or STAGE_MARKER
    int QueueNumber;                   // index of the entry in the chart list
    float StartTime;                   // chart second at which the note's fall is timed to begin
    float EndTime;                     // chart second at which the note is due
    bool isSheduled = false;           // its drum sound is scheduled on the audio clock
    bool isLastNote = false;           // the last note of the stage being played
};
