#include "engine/platform/vibration.h"

#include <SDL.h>

namespace engine::platform {

void Vibration::OpenControllers() {
    // Game controllers are opened once, the first time something vibrates; SDL keeps them open
    // and reports each through SDL_GameControllerFromInstanceID afterwards.
    static bool opened = false;
    if (opened) return;
    opened = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
    }
}

void Vibration::Vibrate() {
    ++count;
    // Only a windowed run has input devices to shake; headless runs and tests just count.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    OpenControllers();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller) SDL_GameControllerRumble(controller, 0xC000, 0xC000, RUMBLE_MS);
    }
}

}  // namespace engine::platform
