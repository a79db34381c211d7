// UILevelButton: a level of the main menu's level choice. It takes its level from the digit at
// position 8 of its name, labels itself with the number and the level's name ("1. garage"), and
// is grey and untouchable while the level is locked in the save game at the chosen difficulty; a
// "Lock" child, where the button has one, shows the padlock over it then, as the stage buttons do.
// The lock is read again whenever the difficulty changes, since each difficulty keeps its own progress.
#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/render/text.h"
#include "src/input/ui_button_click.h"

class UILevelButton : public UIButtonClick {
public:
    static constexpr size_t NAME_DIGIT_POSITION = 8;
    static constexpr engine::Color LOCKED_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    int levelNumber = 0;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> lock;  // "Lock", optional
    engine::Color baseTextColor = engine::Color::WHITE;

    // Touch area on: sprites white, the text in its own colour and no padlock; off: everything
    // grey under the padlock.
    void Paint();
    // Opens or locks the button by the save game's progress at the current difficulty.
    void ReadLock();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription difficultyChange;
};
