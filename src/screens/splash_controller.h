// SplashController: runs the first scene. It makes the application-state object, plays the
// jingle (only when the menu music setting is on), signs the player in to the game services
// without asking, animates the logo and then the title, and starts the advertising service; the
// main menu loads when the service reports that its set-up is done, after at most
// ADS_INIT_TIMEOUT seconds.
// Children: "Logo" and "Title", each with an Animation (the logo's plays by itself).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/animation.h"

namespace engine {
class AudioClip;
}

class SplashController : public engine::Component {
public:
    // Added to the title animation's length for the routine's last wait.
    static constexpr float TIME_DELAY = 2.0f;
    // The longest the advertising service may take to set up before the menu loads anyway.
    static constexpr double ADS_INIT_TIMEOUT = 5.0;

    // Set in the scene set-up: the jingle.
    std::shared_ptr<engine::AudioClip> splashMusic;

    engine::Ref<engine::Animation> mainAnimation;
    engine::Ref<engine::Animation> titleAnimation;

protected:
    void Awake() override;

private:
    engine::Routine Splash();
    void PlayJingle();
};
