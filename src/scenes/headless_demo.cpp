// HeadlessDemo: starting the demo through the stage chooser, the progress lines and the summary.
#include "src/scenes/headless_demo.h"

#include <cstdio>

#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "src/chart/midi_player.h"
#include "src/core/events_log.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/scoring/score_controller.h"
#include "src/screens/choose_stage_pause_popup.h"

using engine::Log;

namespace {

// Flushes after each line, so progress shows at once even when stdout is a pipe or a file, where
// output would otherwise wait in a buffer.
void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

// The static `added` is set before the object is made and is not cleared in this class, so opening
// the same scene again in one run adds no second demo.
void HeadlessDemo::AddIfAsked(std::string_view sceneName) {
    if (added || !engine::Application::headless()) return;
    const engine::Options& options = engine::Application::options();
    if (options.Has("level") || engine::Application::firstScene() != sceneName) return;
    added = true;
    engine::GameObject::Create("HeadlessDemo")->AddComponent<HeadlessDemo>();
}

// Needs a live GameManager, but copes without a player or a source: the song position then prints
// from 0.0.
std::string HeadlessDemo::ProgressLine() {
    MidiPlayer* player = GameManager::Instance()->midiPlayer;
    engine::AudioSource* song = player ? player->Source() : nullptr;
    const EventsLog::Counts& counts = EventsLog::counts();
    return Log::Cat("drumfall demo: song ", EventsLog::Number(song ? song->time() : 0.0, 4), " s, notes released ",
                    counts.released, ", played ", counts.left, ", score ", ScoreController::score);
}

std::string HeadlessDemo::SummaryLine() {
    const EventsLog::Counts& counts = EventsLog::counts();
    // A counted finish wins over a counted game over; with neither, the stage is reported as
    // "stopped".
    const char* how = counts.finishes > 0 ? "finished" : counts.gameOvers > 0 ? "lost" : "stopped";
    return Log::Cat("drumfall demo: level ", GameController::Instance()->CurrentLvl(), " stage ", STAGE, " ", how,
                    " after ", counts.left, " notes; score ", ScoreController::score, ", misses ",
                    ScoreController::misses, " (", DEMO_SCORE_NOTE, ")");
}

// The handler captures `this`, so the subscription is held just from here to OnDisable and cannot
// call into a disabled demo.
void HeadlessDemo::OnEnable() {
    gameEnded = GameController::OnGameEnded.Subscribe([this] { OnGameEnded(); });
}

void HeadlessDemo::OnDisable() { gameEnded.Reset(); }

void HeadlessDemo::Start() {
    ChooseStagePausePopup* chooser = engine::FindObjectOfType<ChooseStagePausePopup>();
    if (!chooser) {
        Log::Error("the first scene has no stage chooser; no demo to play");
        engine::FrameLoop::RequestQuit();
        return;
    }
    // Cleared before the stage starts, so the printed counts cover this demo alone.
    EventsLog::ResetCounts();
    Print(Log::Cat("drumfall: no display; playing level ", GameController::Instance()->CurrentLvl(), " stage ", STAGE,
                   " as a demo"));
    chooser->InitDemo(STAGE);
    StartRoutine(Progress());
}

engine::Routine HeadlessDemo::Progress() {
    while (!ended) {
        co_await engine::Seconds{PROGRESS_INTERVAL};
        // The game can end during the wait; without this second test a progress line would follow
        // the summary.
        if (!ended) Print(ProgressLine());
    }
}

void HeadlessDemo::OnGameEnded() {
    // A repeated event stops here, so there is one summary and one request to quit.
    if (ended) return;
    ended = true;
    Print(SummaryLine());
    engine::FrameLoop::RequestQuit();
}
