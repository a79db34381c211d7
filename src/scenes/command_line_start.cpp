#include "src/scenes/command_line_start.h"

#include <cstdio>

#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/run_status.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/events_log.h"
#include "src/core/game_manager.h"
#include "engine/audio/audio_source.h"
#include "src/input/ui_audio_background_button.h"
#include "src/devices/scripted_player.h"
#include "src/scenes/headless_demo.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/scoring/score_controller.h"
#include "src/songs/custom_song_player.h"

using engine::Log;

void CommandLineStart::DefineOptions(engine::Options& options) {
    using engine::Options;
    options.Define("level", true, "L", "start straight in level L (1 to 5)",
                   Options::WholeNumber(1, Constants::GameModel::LEVEL_COUNT));
    options.Define("stage", true, "S", "the stage to start with --level (1 to 5, default 1)",
                   Options::WholeNumber(1, Constants::GameModel::STAGE_COUNT));
    options.Define("difficulty", true, "normal|hard", "difficulty of the stage started with --level (default normal)",
                   Options::OneOf({"normal", "hard"}));
    options.Define("mode", true, "career|demo|freeplay", "how the stage started with --level plays (default career)",
                   Options::OneOf({"career", "demo", "freeplay"}));
    options.Define("events", true, "FILE.jsonl", "write what the stage does as one JSON object per line",
                   Options::OutputFile());
    ScriptedPlayer::DefineOptions(options);
}

std::optional<CommandLineStart::Request> CommandLineStart::Parse(const engine::Options& options, std::string& error) {
    if (!options.Has("level") && !options.Has("song")) return std::nullopt;
    Request request;
    // A song of the player's own plays in the garage unless another venue is asked for.
    request.level = static_cast<int>(options.GetInt("level", options.Has("level") ? 0 : 1));
    request.song = options.Get("song", "");
    request.stage = static_cast<int>(options.GetInt("stage", 1));
    const std::string difficulty = options.Get("difficulty", "normal");
    const std::string mode = options.Get("mode", "career");
    if (request.level < 1 || request.level > Constants::GameModel::LEVEL_COUNT) {
        error = Log::Cat("--level ", options.Get("level"), ": expected 1 to 5");
    } else if (request.stage < 1 || request.stage > Constants::GameModel::STAGE_COUNT) {
        error = Log::Cat("--stage ", options.Get("stage"), ": expected 1 to 5");
    } else if (difficulty != "normal" && difficulty != "hard") {
        error = Log::Cat("--difficulty ", difficulty, ": expected normal or hard");
    } else if (mode != "career" && mode != "demo" && mode != "freeplay") {
        error = Log::Cat("--mode ", mode, ": expected career, demo or freeplay");
    } else if (options.Has("song") && mode == "freeplay") {
        error = "--song: plays in career or demo mode";
    }
    if (!error.empty()) return std::nullopt;
    request.difficulty = difficulty == "hard" ? LevelsDifficulty::HARD : LevelsDifficulty::NORMAL;
    request.mode = mode == "demo" ? GameModes::Demo : mode == "freeplay" ? GameModes::FreePlay : GameModes::Career;
    return request;
}

std::optional<std::string> CommandLineStart::Refused(const engine::Options& options) {
    if (options.Has("level") || options.Has("song")) return std::nullopt;
    for (const char* alone : {"stage", "difficulty"}) {
        if (options.Has(alone)) return Log::Cat("--", alone, ": says which stage to start, with --level L or --song NAME");
    }
    return std::nullopt;
}

void CommandLineStart::Begin(const engine::Options& options) {
    EventsLog::ResetCounts();
    if (options.Has("events")) EventsLog::Open(options.Get("events"));
    std::string error;
    std::optional<Request> request;
    if (ScriptedPlayer::Begin(options, error)) request = Parse(options, error);
    if (!error.empty()) {
        NoStage(error);
        return;
    }
    if (!request) return;
    if (!request->song.empty() && !CustomSongPlayer::PlayByName(request->song, error)) {
        NoStage(Log::Cat("--song ", error));
        return;
    }

    // What the main menu does before it opens a level: mode, difficulty and level.
    GameManager* manager = GameManager::Instance();
    GameController* controller = manager->gameController;
    controller->SetGameMode(request->mode == GameModes::FreePlay ? GameModes::FreePlay : GameModes::Career);
    controller->SetLevelDifficulty(request->difficulty);
    controller->SetCurrentLvl(request->level);
    manager->LoadLevel();

    engine::GameObject* holder = engine::GameObject::Create("CommandLineStart");
    engine::DontDestroyOnLoad(holder);
    auto* start = holder->AddComponent<CommandLineStart>();
    start->request = *request;
    current = start;
}

void CommandLineStart::NoStage(const std::string& why) {
    engine::RunStatus::Fail(Log::Cat("no stage started: ", why));
    // A headless run has nothing else to do.
    if (engine::Application::headless()) engine::FrameLoop::RequestQuit();
}

void CommandLineStart::OnEnable() {
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
    gameEnded = GameController::OnGameEnded.Subscribe([this] { OnGameEnded(); });
}

void CommandLineStart::OnDisable() {
    sceneLoaded.Reset();
    gameEnded.Reset();
}

void CommandLineStart::OnSceneLoaded(engine::Scene& scene) {
    if (started || scene.name != Constants::ScenesNames::OfLevel(request.level)) return;
    started = true;
    if (request.mode == GameModes::FreePlay) {
        StartFreePlay();
        return;
    }
    StartRoutine(request.mode == GameModes::Demo ? StartDemo() : StartStage());
}

engine::Routine CommandLineStart::StartStage() {
    // The stage chooser's play routine.
    GameController* controller = GameController::Instance();
    controller->ResetGame();
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    controller->SetCurrentStage(request.stage);
    if (!ChooseStagePausePopup::OnGamePlay.HasSubscribers()) {
        NoStage("the level has no stage chooser to start it");
        co_return;
    }
    ChooseStagePausePopup::OnGamePlay.Invoke();
    controller->StartGame();
}

engine::Routine CommandLineStart::StartDemo() {
    // The stage chooser's demo start, once the scene's components have started (a demo chosen in
    // the chooser starts in a running scene; the level label shows the stage from then on).
    co_await engine::EndOfFrame{};
    GameController* controller = GameController::Instance();
    controller->ResetGame();
    controller->SetCurrentStage(request.stage);
    controller->SetGameMode(GameModes::Demo);
    if (!ChooseStagePausePopup::OnGamePlay.HasSubscribers()) {
        NoStage("the level has no stage chooser to start it");
        co_return;
    }
    ChooseStagePausePopup::OnGamePlay.Invoke();
    controller->StartGame();
}

void CommandLineStart::StartFreePlay() {
    // As a player does in the song chooser: the level's song, then play.
    ChooseStagePausePopup* chooser = engine::FindObjectOfType<ChooseStagePausePopup>();
    MidiPlayer* player = GameManager::Instance()->midiPlayer;
    if (!chooser || !player) {
        NoStage("the level has no song chooser to play its song");
        return;
    }
    for (UIAudioBackgroundButton* song : chooser->SongButtons()) song->SetIsActive(song->levelNumber == request.level);
    player->InitSimple(Constants::SongNames::OfLevel(request.level), request.level);
    chooser->StartPlaying();
    if (!player->Source() || !player->Source()->clip || !player->Source()->isPlaying()) {
        NoStage(Log::Cat("the free-play song of level ", request.level, " cannot be played"));
        return;
    }
    freePlaying = true;
    lastSongTime = 0.0;
}

void CommandLineStart::Update() {
    if (!freePlaying || ended) return;
    // The song loops: it has played through once its time comes round to the start again.
    engine::AudioSource* source = GameManager::Instance()->midiPlayer->Source();
    const double time = source ? source->time() : 0.0;
    if (!source || !source->isPlaying() || time + 1.0 < lastSongTime) {
        ended = true;
        endedBy = "song";
        if (engine::Application::headless()) engine::FrameLoop::RequestQuit();
        return;
    }
    lastSongTime = time;
}

void CommandLineStart::OnGameEnded() {
    if (ended) return;
    ended = true;
    const EventsLog::Counts& counts = EventsLog::counts();
    endedBy = counts.gameOvers > 0 ? "gameOver" : counts.finishes > 0 ? "finish" : "end";
    if (engine::Application::headless()) engine::FrameLoop::RequestQuit();
}

std::string CommandLineStart::SummaryLine() {
    CommandLineStart* start = current.Get();
    const EventsLog::Counts& counts = EventsLog::counts();
    if (!start) return Log::Cat("drumfall: no stage was started (frames ", engine::Time::frameCount, ")");
    const Request& r = start->request;
    const char* mode = r.mode == GameModes::Demo ? "demo" : r.mode == GameModes::FreePlay ? "freeplay" : "career";
    const std::string song = r.song.empty() ? "" : Log::Cat(" song ", r.song);
    return Log::Cat("drumfall: level ", r.level, song, " stage ", r.stage, " ",
                    r.difficulty == LevelsDifficulty::HARD ? "hard" : "normal", " ", mode, ": ended ", start->endedBy,
                    ", frames ", engine::Time::frameCount, ", released ", counts.released, ", scheduled ",
                    counts.scheduled, ", left ", counts.left, " (", counts.leftHit, " hit), taps ", counts.taps,
                    ", score ", ScoreController::score, ", misses ", ScoreController::misses,
                    r.mode == GameModes::Demo ? Log::Cat(" (", HeadlessDemo::DEMO_SCORE_NOTE, ")") : std::string());
}

void CommandLineStart::PrintSummary() {
    if (current) std::printf("%s\n", SummaryLine().c_str());
    std::fflush(stdout);
    EventsLog::Close();
}
