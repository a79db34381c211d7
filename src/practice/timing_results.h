// TimingResults: how a stage was played, hit by hit. Every judged tap keeps its signed error in
// milliseconds against its note's landing, the moment the player hears its drum (negative: early,
// positive: late), its pad, its judgement and when in the stage it came; the results sum them per
// pad and give the accuracy a player reads on the summary's second page.
#pragma once

#include <vector>

#include "src/chart/chart_limits.h"

class TimingResults {
public:
    // Within this of the note's moment a hit is neither early nor late.
    static constexpr double ON_TIME_MS = 10.0;

    enum class Kind { Miss = 0, Good = 1, Brilliant = 2, Perfect = 3 };

    struct Hit {
        int pad = 0;
        double stageTime = 0;  // seconds since the stage's song started
        double errorMs = 0;    // tap minus the note's moment
        Kind kind = Kind::Perfect;
    };
    struct Missed {
        int pad = 0;
        double stageTime = 0;
    };
    struct PadStats {
        int hits = 0;
        int early = 0;
        int late = 0;
        int missed = 0;  // notes that left play without a hit
        double meanErrorMs = 0;
    };

    void Clear();
    void AddHit(int pad, double stageTime, double errorMs, Kind kind);
    // A note that left play without a hit.
    void AddMissedNote(int pad, double stageTime);
    void SetCombo(int combo);

    const std::vector<Hit>& Hits() const { return hits; }
    const std::vector<Missed>& MissedNotes() const { return missed; }
    PadStats Pad(int pad) const;
    int BestCombo() const { return bestCombo; }
    int Notes() const { return notes; }
    // Perfect counts whole, Brilliant 2/3, Good 1/3, a miss nothing, over every note of the stage,
    // in per cent; 0 for a stage with no notes.
    double Accuracy() const;

private:
    std::vector<Hit> hits;
    std::vector<Missed> missed;
    int notes = 0;
    int bestCombo = 0;
};
