#include "src/practice/practice_start.h"

#include "engine/app/options.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "src/practice/timing_recorder.h"
#include "src/practice/timing_scores_row.h"
#include "src/scenes/scores_scene.h"
#include "src/screens/scores_scene_controller.h"

void PracticeStart::DefineOptions(engine::Options& options) { (void)options; }

PracticeStart* PracticeStart::Begin(const engine::Options& options) {
    (void)options;
    if (PracticeStart* old = Instance()) engine::Destroy(old->gameObject());
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(object);
    auto* start = object->AddComponent<PracticeStart>();
    start->recorder = object->AddComponent<TimingRecorder>();
    current = start;
    return start;
}

void PracticeStart::OnEnable() {
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
}

void PracticeStart::OnDisable() { sceneLoaded.Reset(); }

void PracticeStart::OnSceneLoaded(engine::Scene& scene) {
    if (scene.name != ScoresScene::NAME) return;
    if (auto* scores = engine::FindObjectOfType<ScoresSceneController>()) TimingScoresRow::AddTo(*scores);
}
