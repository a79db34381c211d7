#include "src/practice/timing_recorder.h"

#include <string_view>

#include "engine/core/world.h"
#include "src/chart/drum.h"
#include "src/chart/midi_player.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/practice/timing_summary_page.h"
#include "src/screens/end_game_popup.h"

namespace {

std::optional<TimingResults::Kind> KindOf(std::string_view name) {
    if (name == "Perfect") return TimingResults::Kind::Perfect;
    if (name == "Brilliant") return TimingResults::Kind::Brilliant;
    if (name == "Good") return TimingResults::Kind::Good;
    if (name == "Miss") return TimingResults::Kind::Miss;
    return std::nullopt;
}

MidiPlayer* Player() {
    GameManager* manager = GameManager::LiveInstance();
    return manager ? manager->midiPlayer : nullptr;
}

}  // namespace

TimingHistory::Attempt TimingRecorder::AttemptOf(const TimingResults& r) {
    TimingHistory::Attempt attempt;
    attempt.accuracy = r.Accuracy();
    attempt.bestCombo = r.BestCombo();
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        const TimingResults::PadStats stats = r.Pad(pad);
        attempt.early += stats.early;
        attempt.late += stats.late;
    }
    return attempt;
}

void TimingRecorder::OnEnable() {
    stageStarts = MidiPlayer::OnStageStart.Subscribe([this] { OnStageStart(); });
    judgements = EventsLog::OnJudge.Subscribe([this](const EventsLog::Judgement& j) { OnJudge(j); });
    summaries = EndGamePopup::OnGameEnd.Subscribe([this] { OnSummaryShown(); });
}

void TimingRecorder::OnDisable() {
    stageStarts.Reset();
    judgements.Reset();
    summaries.Reset();
}

void TimingRecorder::OnStageStart() {
    results.Clear();
    GameController* controller = GameController::Instance();
    const MidiPlayer* player = Player();
    playing = controller && controller->GameMode() == GameModes::Career;
    if (controller) {
        stage = {controller->CurrentLvl(), controller->CurrentStage(),
                 controller->LevelDifficulty() == LevelsDifficulty::HARD};
    }
    stageStart = player ? player->startTime : 0.0;
    if (storeHistory && playing) {
        lastMisses.clear();
        missesLevel = std::get<0>(stage);
    }
}

void TimingRecorder::OnJudge(const EventsLog::Judgement& judgement) {
    const MidiPlayer* player = Player();
    const std::optional<TimingResults::Kind> kind = KindOf(judgement.kind);
    // A tap on an empty pad has no note to be early or late for.
    if (!playing || !player || !kind || judgement.index < 0 ||
        judgement.index >= static_cast<int>(player->drumList.size())) {
        return;
    }
    results.SetCombo(judgement.combo);
    const Drum& drum = *player->drumList[static_cast<size_t>(judgement.index)];
    const double due = drum.EndTime;
    const double stageTime = due - stageStart;
    const bool tapped = judgement.tap.has_value() && judgement.errorMs.has_value();
    if (storeHistory && *kind == TimingResults::Kind::Miss) lastMisses.push_back(due);
    if (!tapped) {
        // A note leaving play: missed, or played by the auto-player, which is nobody's timing.
        if (*kind == TimingResults::Kind::Miss) results.AddMissedNote(judgement.pad, stageTime);
        return;
    }
    results.AddHit(judgement.pad, stageTime, *judgement.errorMs, *kind);
}

void TimingRecorder::OnSummaryShown() {
    if (!playing) return;
    playing = false;
    if (storeHistory) {
        TimingHistory history = TimingHistory::Load();
        history.Add(stage, AttemptOf(results));
        history.Save();
    }
    auto* popup = engine::FindObjectOfType<EndGamePopup>();
    if (!popup) return;
    TimingSummaryPage* page = popup->gameObject()->GetComponent<TimingSummaryPage>();
    if (!page) page = TimingSummaryPage::AddTo(*popup);
    const TimingHistory history = TimingHistory::Load();  // kept alive while its stage is read
    const TimingHistory::Stage* stored = history.Find(stage);
    page->Fill(results, stored ? stored->bestAccuracy : AttemptOf(results).accuracy);
}
