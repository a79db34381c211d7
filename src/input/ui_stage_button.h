// UIStageButton: a stage of the stage chooser, for the current level and difficulty. It takes its
// stage from the digit at position 5 of its name; a locked stage is untouchable and shows "Off"
// and no stars, an unlocked one shows "On" and three stars, dim except the ones it has earned
// ("Star00", "Star01", "Star02").
#pragma once

#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "src/input/ui_state_button.h"

class UIStageButton : public UIStateButton {
public:
    static constexpr size_t NAME_DIGIT_POSITION = 5;
    static constexpr engine::Color HIDDEN_STAR{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr engine::Color DIM_STAR{1.0f, 1.0f, 1.0f, 60.0f / 255.0f};
    static constexpr engine::Color LIT_STAR{1.0f, 1.0f, 1.0f, 1.0f};

    engine::Ref<engine::SpriteRenderer> star1;
    engine::Ref<engine::SpriteRenderer> star2;
    engine::Ref<engine::SpriteRenderer> star3;

    // Parsed from the name on the first read and kept.
    int stageNumber();
    // Called when the chooser opens: a stage unlocked since is made touchable and shown lit.
    void Refresh();
    // Hidden stars for a locked stage, else three dim ones with the earned ones lit.
    void SetStars();

protected:
    void Awake() override;

private:
    bool IsUnlocked();
    engine::SpriteRenderer* Star(engine::Ref<engine::SpriteRenderer>& cache, const char* name);

    int _stageNumber = 0;
    bool stageNumberRead = false;
};
