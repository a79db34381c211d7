// UILevelButton: number, label, lock and look.
#include "src/input/ui_level_button.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/input/current_save_game.h"
#include "src/input/name_digit.h"
#include "src/localization/localized_string.h"

void UILevelButton::Awake() {
    UIButtonClick::Awake();
    buttonClickAction = GUIModel::GuiActions::Level;
    levelNumber = NameDigit(gameObject()->name, NAME_DIGIT_POSITION);

    for (const auto& child : gameObject()->children()) {
        if (auto* text = child->GetComponentInChildren<engine::Text>(true)) {
            levelText = text;
            break;
        }
    }
    if (engine::Text* text = levelText.Get()) {
        text->text = std::to_string(levelNumber) + ". " + LocalizedString::LevelName(levelNumber);
        baseTextColor = text->color;
    }

    lock = gameObject()->Find("Lock");
    ReadLock();
}

void UILevelButton::OnEnable() {
    UIButtonClick::OnEnable();
    difficultyChange = GameController::OnDifficultyChange.Subscribe([this] { ReadLock(); });
    ReadLock();
}

void UILevelButton::OnDisable() {
    difficultyChange.Reset();
    UIButtonClick::OnDisable();
}

void UILevelButton::ReadLock() {
    // A number the scene got wrong stays locked rather than starting a level that does not exist.
    const bool known = levelNumber >= 1 && levelNumber <= static_cast<int>(Constants::GameModel::LevelNames.size());
    SaveGame* save = CurrentSaveGame();
    const bool locked = !known || !save || save->GetLastUnlockedLevel() < levelNumber;
    if (engine::Collider2D* area = Collider()) area->SetEnabled(!locked);
    Paint();
}

void UILevelButton::Paint() {
    engine::Collider2D* area = Collider();
    const bool touchable = area && area->enabled();
    for (engine::SpriteRenderer* sprite : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        const bool padlock = lock && sprite->gameObject() == lock.Get();
        sprite->color = touchable || padlock ? engine::Color::WHITE : LOCKED_COLOR;
    }
    if (lock) lock->SetActive(!touchable);
    if (engine::Text* text = levelText.Get()) text->color = touchable ? baseTextColor : LOCKED_COLOR;
}
