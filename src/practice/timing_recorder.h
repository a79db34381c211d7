// TimingRecorder: keeps the timing results of the stage being played. It listens to the game's
// judgements: a tap judged against a note gives that note's signed error as the judge saw it (the
// song position the player heard at the tap against the note's landing, which is when its drum is
// heard); a note that left play unhit counts as missed.
// A stage's start clears the results; when the end-of-stage summary opens, a career stage's
// results join the stored timing history and fill the summary's timing page.
//
// It lives on the practice object kept across scenes; nothing of the game's own state changes.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "src/core/events_log.h"
#include "src/practice/timing_history.h"
#include "src/practice/timing_results.h"

class TimingRecorder : public engine::Component {
public:
    // The results of the stage under way (or of the last one, once it has ended).
    const TimingResults& Results() const { return results; }
    // The stage the results belong to.
    TimingHistory::StageKey Stage() const { return stage; }
    // While false (practice), the results are kept but never stored.
    bool storeHistory = true;
    // When the last stage played for real missed its notes (due times on the chart clock, early
    // misses included), and its level: a practice can loop the bars around them.
    std::vector<double> lastMisses;
    int missesLevel = 0;

    // What the summary's second page shows for these results, stored beside the history.
    static TimingHistory::Attempt AttemptOf(const TimingResults& results);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStageStart();
    void OnJudge(const EventsLog::Judgement& judgement);
    void OnSummaryShown();

    TimingResults results;
    TimingHistory::StageKey stage{1, 1, false};
    double stageStart = 0.0;
    bool playing = false;
    engine::Subscription stageStarts;
    engine::Subscription judgements;
    engine::Subscription summaries;
};
