// UIAudioBackgroundButton: the song's name, its lock and its look.
#include "src/input/ui_audio_background_button.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "src/core/constants.h"
#include "src/input/current_save_game.h"
#include "src/input/name_digit.h"
#include "src/localization/localized_string.h"

std::vector<std::string> UIAudioBackgroundButton::SplitBeforeCapitals(std::string_view name) {
    std::vector<std::string> parts;
    if (name.empty()) return parts;
    size_t start = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z') {
            parts.emplace_back(name.substr(start, i - start));
            start = i;
        }
    }
    parts.emplace_back(name.substr(start));
    return parts;
}

std::string UIAudioBackgroundButton::GetAudioName() const {
    std::string shown;
    for (const std::string& part : SplitBeforeCapitals(Constants::SongNames::OfLevel(levelNumber))) shown += part + " ";
    return shown;
}

void UIAudioBackgroundButton::Awake() {
    UIStateButton::Awake();
    buttonClickAction = GUIModel::GuiActions::ChooseAudio;
    levelNumber = NameDigit(gameObject()->name, NAME_DIGIT_POSITION);
    SaveGame* save = CurrentSaveGame();
    Active = levelNumber >= 1 && save && save->GetLastUnlockedLevel() >= levelNumber;

    for (const auto& child : gameObject()->children()) {
        if (auto* label = child->GetComponentInChildren<engine::Text>(true)) {
            text = label;
            break;
        }
    }
    if (engine::Text* label = text.Get()) {
        std::string lower = GetAudioName();
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A button without a song has nothing to look up.
        label->text = lower.empty() ? lower : LocalizedString("song.name." + std::to_string(levelNumber), lower).Text();
        baseTextColor = label->color;
    }
    SetActiveClick(false);
    Paint();
}

void UIAudioBackgroundButton::Paint() {
    for (engine::SpriteRenderer* sprite : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->color = Active ? engine::Color::WHITE : LOCKED_COLOR;
    }
    if (engine::Text* label = text.Get()) label->color = Active ? baseTextColor : LOCKED_COLOR;
}
