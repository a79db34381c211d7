// HitController: judges a tap on a pad by the distance between the falling note and the pad's
// target at the moment of the tap, feeds the judgement to the score bookkeeping and shows it above
// the pad. One per pad, among the pad's children; it keeps only the results of its latest
// judgement.
//
//   distance > 2.0         Miss       combo broken, one miss; the note stays judgeable
//   1.0 < distance <= 2.0  Good
//   0.5 < distance <= 1.0  Brilliant  (the note's scheduled sound is heard)
//   distance <= 0.5        Perfect    (the note's scheduled sound is heard)
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "src/scoring/hit_kind.h"

class HitController : public engine::Component {
public:
    static constexpr float minMissDistance = 2.0f;
    // The upper border of Brilliant; the border of Perfect is TARGET_NOTE_DIFFERENCE.
    static constexpr float BRILLIANT_DISTANCE = 1.0f;

    int score = 0;         // points of the latest Good, Brilliant or Perfect
    bool hitThat = false;  // the latest judgement counted as a hit
    float distance = 0.0f;
    bool waveHit = false;             // the latest judgement was Brilliant or Perfect
    HitKind hitKind = HitKind::Miss;  // the latest judgement, for the events log

    bool WaveHit() const { return waveHit; }

    // The four judgement displays, children of the same names, looked up on first use.
    engine::GameObject* Miss();
    engine::GameObject* Good();
    engine::GameObject* Brilliant();
    engine::GameObject* Perfect();

    // The judgement a distance gets, with no side effects.
    static HitKind Judge(float distance);
    // Where the judgement `kind` begins for a tap before its note lands, in milliseconds from the
    // landing (negative): the distance border of Judge over the speed the notes fall at. Every
    // judgement but a miss lasts until the note leaves play, LatestMs() after it landed.
    static double EarliestMs(HitKind kind);
    static double LatestMs();

    // Judges one tap; true when it counts as a hit of the note. A note whose points are already
    // recorded is a hit with no judgement and no points.
    bool Hit(float targetPosY, float notePosY, bool pointsRecorded);
    // Hides the four displays, then shows the one of `hit` (replaying its animation).
    void ShowHit(HitKind hit);
    // A miss without a note (a tap on an empty pad): combo broken, one miss, "Miss" shown.
    void MissHit();

private:
    engine::GameObject* Display(engine::Ref<engine::GameObject>& cache, const char* name);

    engine::Ref<engine::GameObject> miss;
    engine::Ref<engine::GameObject> good;
    engine::Ref<engine::GameObject> brilliant;
    engine::Ref<engine::GameObject> perfect;
};
