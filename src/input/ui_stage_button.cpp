// UIStageButton: lock, look and stars from the save game.
#include "src/input/ui_stage_button.h"

#include "engine/core/game_object.h"
#include "src/core/game_controller.h"
#include "src/input/current_save_game.h"
#include "src/input/name_digit.h"

int UIStageButton::stageNumber() {
    if (!stageNumberRead) {
        stageNumberRead = true;
        _stageNumber = NameDigit(gameObject()->name, NAME_DIGIT_POSITION);
    }
    return _stageNumber;
}

bool UIStageButton::IsUnlocked() {
    // A number the scene got wrong stays locked rather than starting a stage that does not exist.
    if (stageNumber() < 1) return false;
    SaveGame* save = CurrentSaveGame();
    GameController* controller = GameController::Instance();
    // A song of the player's own has all five stages open.
    if (controller && controller->PlaysOwnSong()) return true;
    return save && controller && save->GetLastUnlockedStage(controller->CurrentLvl()) >= stageNumber();
}

engine::SpriteRenderer* UIStageButton::Star(engine::Ref<engine::SpriteRenderer>& cache, const char* name) {
    if (!cache) {
        if (engine::GameObject* star = gameObject()->Find(name)) cache = star->GetComponent<engine::SpriteRenderer>();
    }
    return cache.Get();
}

void UIStageButton::Awake() {
    UIStateButton::Awake();
    buttonClickAction = GUIModel::GuiActions::Stage;
    if (IsUnlocked()) {
        SetOn();
    } else {
        if (engine::Collider2D* area = Collider()) area->SetEnabled(false);
        SetOff();
    }
    SetStars();
}

void UIStageButton::SetStars() {
    engine::SpriteRenderer* stars[3] = {Star(star1, "Star00"), Star(star2, "Star01"), Star(star3, "Star02")};
    const engine::Color base = IsUnlocked() ? DIM_STAR : HIDDEN_STAR;
    for (engine::SpriteRenderer* star : stars) {
        if (star) star->color = base;
    }
    SaveGame* save = CurrentSaveGame();
    GameController* controller = GameController::Instance();
    if (!save || !controller || stageNumber() < 1) return;
    OwnSong::Records* own = controller->OwnSongRecords();
    const int earned = own ? own->Stars(stageNumber()) : save->GetStarsNumber(controller->CurrentLvl(), stageNumber());
    for (int i = 0; i < earned && i < 3; ++i) {
        if (stars[i]) stars[i]->color = LIT_STAR;
    }
}

void UIStageButton::Refresh() {
    if (!IsUnlocked()) return;  // a stage still locked keeps its look
    if (engine::Collider2D* area = Collider()) area->SetEnabled(true);
    SetOn();
    SetStars();
}
