#include "src/practice/timing_results.h"

#include <algorithm>

void TimingResults::Clear() { *this = TimingResults{}; }

void TimingResults::AddHit(int pad, double stageTime, double errorMs, Kind kind) {
    if (pad < 0 || pad >= PAD_COUNT) return;
    hits.push_back({pad, stageTime, errorMs, kind});
    // An early miss leaves its note in play to be hit or missed again; only hits complete a note.
    if (kind != Kind::Miss) ++notes;
}

void TimingResults::AddMissedNote(int pad, double stageTime) {
    if (pad < 0 || pad >= PAD_COUNT) return;
    missed.push_back({pad, stageTime});
    ++notes;
}

void TimingResults::SetCombo(int combo) { bestCombo = std::max(bestCombo, combo); }

TimingResults::PadStats TimingResults::Pad(int pad) const {
    PadStats stats;
    double sum = 0;
    for (const Missed& note : missed) stats.missed += note.pad == pad ? 1 : 0;
    for (const Hit& hit : hits) {
        if (hit.pad != pad || hit.kind == Kind::Miss) continue;
        ++stats.hits;
        sum += hit.errorMs;
        if (hit.errorMs < -ON_TIME_MS) ++stats.early;
        if (hit.errorMs > ON_TIME_MS) ++stats.late;
    }
    if (stats.hits > 0) stats.meanErrorMs = sum / stats.hits;
    return stats;
}

double TimingResults::Accuracy() const {
    if (notes == 0) return 0.0;
    double credit = 0;
    for (const Hit& hit : hits) {
        switch (hit.kind) {
            case Kind::Perfect: credit += 3; break;
            case Kind::Brilliant: credit += 2; break;
            case Kind::Good: credit += 1; break;
            case Kind::Miss: break;
        }
    }
    return 100.0 * credit / (3.0 * notes);
}
