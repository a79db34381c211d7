#include "src/practice/practice_start.h"

#include "engine/app/application.h"
#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_status.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "src/core/constants.h"
#include "src/practice/practice_panel.h"
#include "src/practice/replay_player.h"
#include "src/practice/replay_recorder.h"
#include "src/practice/timing_recorder.h"
#include "src/practice/timing_scores_row.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "src/screens/scores_scene_controller.h"

void PracticeStart::DefineOptions(engine::Options& options) {
    options.Define("replay", true, "FILE.replay",
                   "play a recorded attempt back: its stage starts and its inputs play as they were made");
}

engine::Options PracticeStart::Begin(const engine::Options& options) {
    if (PracticeStart* old = Instance()) engine::Destroy(old->gameObject());
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(object);
    auto* start = object->AddComponent<PracticeStart>();
    start->recorder = object->AddComponent<TimingRecorder>();
    start->replays = object->AddComponent<ReplayRecorder>();
    const bool seeded = options.Has("seed");
    start->replays->seed = seeded ? static_cast<unsigned long long>(options.GetInt("seed", 0)) : 0;
    current = start;
    if (!options.Has("replay")) return options;

    start->replays->recording = false;
    ReplayFile replay;
    std::string error;
    engine::Options stage = ReplayPlayer::StageOptions(options, replay, error);
    if (!error.empty()) {
        engine::RunStatus::Fail(engine::Log::Cat("--replay: ", error));
        if (engine::Application::headless()) engine::FrameLoop::RequestQuit();
        return options;
    }
    // The same seed gives the same random draws (hit animations, boos) as the recorded run had.
    if (!seeded && replay.seed != 0) {
        engine::Random::Seed(replay.seed);
    } else if (seeded && replay.seed != start->replays->seed) {
        engine::Log::Warning("--replay: --seed differs from the recorded run's; sounds may differ");
    }
    engine::Log::Info(engine::Log::Cat("--replay: ", replay.inputs.size(), " inputs of level ", replay.level,
                                       " stage ", replay.stage));
    start->replayer = object->AddComponent<ReplayPlayer>();
    start->replayer->replay = std::move(replay);
    return stage;
}

void PracticeStart::OnEnable() {
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
}

void PracticeStart::OnDisable() { sceneLoaded.Reset(); }

void PracticeStart::OnSceneLoaded(engine::Scene& scene) {
    if (scene.name == Constants::ScenesNames::SCORES) {
        if (auto* scores = engine::FindObjectOfType<ScoresSceneController>()) TimingScoresRow::AddTo(*scores);
        return;
    }
    // A level scene: its free-play chooser gets the way into practice.
    if (auto* chooser = engine::FindObjectOfType<ChooseStagePausePopup>()) PracticePanel::AddTo(*chooser);
}
