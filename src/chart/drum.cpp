#include "src/chart/drum.h"

Drum::Drum(int drum, int queueNumber, float timeStamp, float timeLength)
    : DrumNumber(drum), QueueNumber(queueNumber), StartTime(timeStamp), EndTime(timeLength) {}
