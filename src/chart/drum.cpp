#include "src/chart/drum.h"

#include "src/input/ui_drum_button.h"

Drum::Drum(int drum, int queueNumber, float timeStamp, float timeLength, UIDrumButton* button)
    : DrumNumber(drum), QueueNumber(queueNumber), StartTime(timeStamp), EndTime(timeLength), Button(button) {}

Drum::Drum(int drum, int queueNumber, float timeStamp, float timeLength)
    : DrumNumber(drum), QueueNumber(queueNumber), StartTime(timeStamp), EndTime(timeLength) {}
