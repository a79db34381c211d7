#include "src/practice/replay_recorder.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/resources/preferences.h"
#include "src/chart/midi_player.h"
#include "src/core/events_log.h"
#include "src/core/game_controller.h"
#include "src/input/ui_drum_button.h"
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
    taps = EventsLog::OnTap.Subscribe([this](int pad, double clock) { OnTap(pad, clock); });
    summaries = EndGamePopup::OnGameEnd.Subscribe([this] { Flush(); });
}

void ReplayRecorder::OnDisable() {
    stageStarts.Reset();
    taps.Reset();
    summaries.Reset();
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

void ReplayRecorder::OnTap(int pad, double clock) {
    if (!attempt || attempt->inputs.size() >= ReplayFile::MAX_EVENTS) return;
    ReplayFile::Input input;
    input.time = clock;
    input.pad = pad;
    input.press = true;
    if (UIDrumButton::hitTime) {
        input.device = "kit";
        input.at = UIDrumButton::hitTime;
    }
    attempt->inputs.push_back(input);
}

void ReplayRecorder::Flush() {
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
