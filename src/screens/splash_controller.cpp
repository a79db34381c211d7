// SplashController: the start of the game.
#include "src/screens/splash_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "src/audio/audio_manager.h"
#include "src/core/game_manager.h"
#include "src/persistence/game_platform.h"
#include "src/persistence/settings.h"

using engine::Log;

namespace {

engine::Animation* AnimationOf(engine::GameObject& root, const char* child) {
    engine::GameObject* object = root.Find(child);
    engine::Animation* animation = object ? object->GetComponent<engine::Animation>() : nullptr;
    if (!animation) Log::Error(Log::Cat("splash '", root.name, "' has no animation on \"", child, "\""));
    return animation;
}

}  // namespace

void SplashController::Awake() {
    // The first access makes the application-state object (settings, save game, controller),
    // which every later scene relies on.
    GameManager::Instance();
    mainAnimation = AnimationOf(*gameObject(), "Logo");
    titleAnimation = AnimationOf(*gameObject(), "Title");
    StartRoutine(Splash());
    if (Settings* settings = Settings::Instance(); settings && settings->GetBoolValue(SettingsValuesNames::MenuMusic)) {
        PlayJingle();
    }
    GamePlatform::LogIn();
}

void SplashController::PlayJingle() {
    AudioManager* audio = AudioManager::Instance();
    engine::AudioSource* music = audio ? audio->GetAudioSource(AudioSourceNames::Music) : nullptr;
    if (!music || !splashMusic) {
        Log::Warning("splash: no music source or no jingle; the splash stays silent");
        return;
    }
    // On the audio manager's source, which outlives this scene: the jingle rings on into the
    // main menu, which leaves its own music off on its first visit.
    music->clip = splashMusic;
    music->loop = false;
    music->Play();
}

engine::Routine SplashController::Splash() {
    const float logoLength = mainAnimation ? mainAnimation->ClipLength() : 0.0f;
    co_await engine::Seconds{logoLength / 2.0f};
    if (engine::Animation* title = titleAnimation.Get()) title->Play();
    engine::platform::PlatformServices::Ads().Initialize(
        [] {
            // The application-state object outlives the splash; the service may answer after
            // this scene is gone.
            if (GameManager* manager = GameManager::LiveInstance()) manager->LoadMainMenu();
        },
        ADS_INIT_TIMEOUT);
    const float titleLength = titleAnimation ? titleAnimation->ClipLength() : 0.0f;
    co_await engine::Seconds{titleLength + TIME_DELAY};
}
