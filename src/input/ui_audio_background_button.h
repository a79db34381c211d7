// UIAudioBackgroundButton: a song of the free-play chooser, one per level. It takes its level from
// the digit at position 3 of its name and shows the level's song name in lower case, split into
// words ("extreem riff "). A press does not toggle it: the chooser sets IsActive. A song whose level
// is locked (Active false) is painted grey; the chooser then explains how to unlock it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/render/text.h"
#include "src/input/ui_state_button.h"

class UIAudioBackgroundButton : public UIStateButton {
public:
    static constexpr size_t NAME_DIGIT_POSITION = 3;
    static constexpr engine::Color LOCKED_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    int levelNumber = 0;
    // The song may be chosen: its level is unlocked.
    bool Active = false;
    engine::Ref<engine::Text> text;
    engine::Color baseTextColor = engine::Color::WHITE;

    // The song name of the level, each word followed by one blank ("Extreem Riff "); empty outside
    // levels 1 to 5.
    std::string GetAudioName() const;
    // Splits before every capital letter A to Z except the first character: "ExtreemRiff" gives
    // "Extreem" and "Riff". (Our own, as the standard library's regular expressions have no
    // look-behind.)
    static std::vector<std::string> SplitBeforeCapitals(std::string_view name);

protected:
    void Awake() override;

private:
    void Paint();
};
