// StageChooserView: what the stage logic asks of the level scene's stage chooser and pause menu.
// The chooser is a screen, above the stage logic; the game controller reaches it only through
// this interface.
#pragma once

#include <string>

class StageChooserView {
public:
    virtual ~StageChooserView() = default;

    // Offers the rescue of a lost stage.
    virtual void AskAboutRescue() = 0;
    // Opens the stage choice with `text` in a message in front of it.
    virtual void ShowMessageOverStages(const std::string& text) = 0;
    virtual void DisablePauseButton(bool value) = 0;
};
