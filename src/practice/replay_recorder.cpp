#include "src/practice/replay_recorder.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/resources/preferences.h"
#include "src/chart/midi_player.h"
#include "src/core/events_log.h"
#include "src/core/game_controller.h"
#include "src/screens/end_game_popup.h"

using engine::Log;

namespace {

// A sortable local time for the file's name: the oldest replays are then the first by name.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

void ReplayRecorder::OnEnable() {
    stageStarts = MidiPlayer::OnStageStart.Subscribe([this] { OnStageStart(); });
    judgements = EventsLog::OnJudge.Subscribe([this](const EventsLog::Judgement& j) { OnJudge(j); });
    summaries = EndGamePopup::OnGameEnd.Subscribe([this] { ending = true; });
}

void ReplayRecorder::OnDisable() {
    stageStarts.Reset();
    judgements.Reset();
    summaries.Reset();
}

void ReplayRecorder::LateUpdate() {
    if (!ending) return;
    ending = false;
    Flush();
}

void ReplayRecorder::OnDestroy() { Flush(); }

void ReplayRecorder::OnStageStart() {
    Flush();
    GameController* controller = GameController::Instance();
    if (!recording || !controller || controller->GameMode() != GameModes::Career) return;
    ReplayFile file;
    file.level = controller->CurrentLvl();
    file.stage = controller->CurrentStage();
    file.hard = controller->LevelDifficulty() == LevelsDifficulty::HARD;
    file.mode = "career";
    file.seed = seed;
    attempt = std::move(file);
}

void ReplayRecorder::OnJudge(const EventsLog::Judgement& judgement) {
    if (!judgement.tap || !attempt || attempt->inputs.size() >= ReplayFile::MAX_EVENTS) return;
    const Tap& tap = *judgement.tap;
    ReplayFile::Input input;
    input.time = judgement.clock;
    input.pad = tap.pad;
    input.press = true;
    // A strike that carries its own moment comes back at it; everything else comes back as the
    // touch it was (or as one, for a key or a button) on the same frame.
    if (tap.source == TapSource::Kit || tap.source == TapSource::File) {
        input.device = "kit";
        input.at = judgement.heard;
        input.velocity = tap.velocity;
    } else {
        input.device = std::string(Tap::SourceName(tap.source));
    }
    attempt->inputs.push_back(input);
}

void ReplayRecorder::Flush() {
    ending = false;
    std::optional<ReplayFile> done = std::move(attempt);
    attempt.reset();
    if (!done || done->inputs.empty() || engine::Preferences::Directory().empty()) return;
    if (auto file = done->WriteInto(engine::Preferences::Directory(), Stamp())) {
        lastWritten = file->string();
        Log::Info(Log::Cat("replay written to ", lastWritten));
    } else {
        Log::Warning("the replay couldn't be written");
    }
}
