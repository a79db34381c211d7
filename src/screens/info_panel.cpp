// InfoPanel: the captions and the two numbers.
#include "src/screens/info_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/core/game_controller.h"
#include "src/localization/localized_string.h"

using engine::Log;

engine::Text* InfoPanel::Label(engine::Ref<engine::Text>& cache, std::string& caption, const char* path) {
    if (!cache) {
        engine::GameObject* object = gameObject()->Find(path);
        if (object) cache = object->GetComponent<engine::Text>();
        if (!cache) {
            Log::Error(Log::Cat("info panel '", gameObject()->name, "' has no text at ", path));
            return nullptr;
        }
        caption = cache->text + " ";
    }
    return cache.Get();
}

engine::Text* InfoPanel::stageTxt() { return Label(stageLabel, baseStageTxt, "Canvas/StageText"); }
engine::Text* InfoPanel::partTxt() { return Label(partLabel, basePartTxt, "Canvas/PartText"); }

void InfoPanel::OnEnable() {
    // Captions first, while the labels still show them as laid out.
    stageTxt();
    partTxt();
    levelChange = GameController::OnLevelChange.Subscribe([this] { RefreshLevel(); });
    stageChange = GameController::OnStageChange.Subscribe([this] { RefreshStage(); });
}

void InfoPanel::OnDisable() {
    levelChange.Reset();
    stageChange.Reset();
}

void InfoPanel::Start() {
    // No stage has been chosen in this scene yet, whatever the controller kept from the last one.
    if (engine::Text* part = partTxt()) part->text.clear();
    RefreshLevel();
}

void InfoPanel::RefreshLevel() {
    engine::Text* label = stageTxt();
    GameController* controller = GameController::Instance();
    if (!label || !controller) return;
    // A player's own song is no level of the tour: the label says whose song it is instead.
    label->text = controller->PlaysOwnSong() ? LocalizedString("songs.your_song", "YOUR SONG").Text()
                                             : baseStageTxt + std::to_string(controller->CurrentLvl());
    Arrange();
}

void InfoPanel::RefreshStage() {
    engine::Text* label = partTxt();
    GameController* controller = GameController::Instance();
    if (!label || !controller) return;
    const int stage = controller->CurrentStage();
    label->text = stage >= 1 ? basePartTxt + std::to_string(stage) : "";
    Arrange();
}

void InfoPanel::Arrange() {
    engine::Text* level = stageLabel.Get();
    engine::Text* part = partLabel.Get();
    if (!level || !part) return;
    const float levelWidth = level->text.empty() ? 0.0f : level->bounds().size.x;
    const float partWidth = part->text.empty() ? 0.0f : part->bounds().size.x;
    const float gap = levelWidth > 0.0f && partWidth > 0.0f ? GAP : 0.0f;
    // The pair is centred on the label's frame; each text is centred on its own place in it.
    const float left = -(levelWidth + gap + partWidth) * 0.5f;
    level->transform()->localPosition.x = left + levelWidth * 0.5f;
    part->transform()->localPosition.x = left + levelWidth + gap + partWidth * 0.5f;
}
