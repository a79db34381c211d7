#include "src/chart/stage_timing.h"

#include "engine/audio/audio_system.h"
#include "src/chart/drum.h"

StageTiming StageTiming::ForOutput(double calibration, double visualOffset) {
    StageTiming timing;
    const engine::AudioSystem* audio = engine::AudioSystem::Current();
    timing.lead = (audio ? audio->outputLatency() : 0.0) + calibration;
    timing.visualOffset = visualOffset;
    return timing;
}

double StageTiming::Landing(const Drum& drum) const { return static_cast<double>(drum.EndTime) + lead; }

double StageTiming::Fall(const Drum& drum, double heard) {
    const double span = static_cast<double>(drum.EndTime) - drum.StartTime;
    if (span <= 0.0) return 1.0;
    return (heard - drum.StartTime) / span;
}

double StageTiming::ErrorMs(const Drum& drum, double heard) { return (heard - drum.EndTime) * 1000.0; }
