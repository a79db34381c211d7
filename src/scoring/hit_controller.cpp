#include "src/scoring/hit_controller.h"

#include <cmath>

#include "engine/ui/animation.h"
#include "src/chart/note_object.h"
#include "src/chart/stage_timing.h"
#include "src/core/constants.h"
#include "src/scoring/score_controller.h"

using engine::GameObject;

GameObject* HitController::Display(engine::Ref<GameObject>& cache, const char* name) {
    if (!cache) cache = gameObject()->Find(name);
    return cache.Get();
}

GameObject* HitController::Miss() { return Display(miss, "Miss"); }
GameObject* HitController::Good() { return Display(good, "Good"); }
GameObject* HitController::Brilliant() { return Display(brilliant, "Brilliant"); }
GameObject* HitController::Perfect() { return Display(perfect, "Perfect"); }

HitKind HitController::Judge(float d) {
    if (d > minMissDistance) return HitKind::Miss;
    if (d > BRILLIANT_DISTANCE) return HitKind::Good;
    if (d > Constants::GameModel::TARGET_NOTE_DIFFERENCE) return HitKind::Brilliant;
    return HitKind::Perfect;
}

double HitController::EarliestMs(HitKind kind) {
    const double unitsPerSecond = static_cast<double>(NoteObject::startYPosition) / Constants::GameModel::FALLING_TIME_DOTS;
    float border = minMissDistance;
    if (kind == HitKind::Perfect) border = Constants::GameModel::TARGET_NOTE_DIFFERENCE;
    if (kind == HitKind::Brilliant) border = BRILLIANT_DISTANCE;
    return -1000.0 * border / unitsPerSecond;
}

double HitController::LatestMs() { return StageTiming::REST_SECONDS * 1000.0; }

bool HitController::Hit(float targetPosY, float notePosY, bool pointsRecorded) {
    hitThat = true;
    waveHit = false;
    if (pointsRecorded) return true;

    distance = std::fabs(targetPosY - notePosY);
    hitKind = Judge(distance);
    if (hitKind == HitKind::Miss) {
        // Too early: the combo breaks and the miss is counted; the note stays to be judged.
        ScoreController::Combo(0);
        ScoreController::Misses(1);
        ShowHit(HitKind::Miss);
        hitThat = false;
        return hitThat;
    }
    waveHit = hitKind == HitKind::Brilliant || hitKind == HitKind::Perfect;
    // The score's own rules: the combo first, then the points unless the stage is lost already.
    score = ScoreController::Hit(hitKind);
    ShowHit(hitKind);
    return hitThat;
}

void HitController::ShowHit(HitKind hit) {
    GameObject* displays[] = {Miss(), Good(), Brilliant(), Perfect()};
    for (GameObject* display : displays) {
        if (display) display->SetActive(false);
    }
    GameObject* shown = displays[static_cast<int>(hit)];
    if (!shown) return;
    shown->SetActive(true);
    if (auto* animation = shown->GetComponent<engine::Animation>()) animation->Play();
}

void HitController::MissHit() {
    hitKind = HitKind::Miss;
    ScoreController::Combo(0);
    ScoreController::Misses(1);
    ShowHit(HitKind::Miss);
}
