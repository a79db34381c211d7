#include "src/devices/gamepad_input.h"

#include <SDL.h>

#include "engine/core/log.h"

GamepadInput::~GamepadInput() {
    for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
}

void GamepadInput::OpenControllers() {
    for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
    controllers.clear();
    for (auto& buttons : wasDown) buttons.fill(false);
    joysticks = SDL_NumJoysticks();
    for (int k = 0; k < joysticks && static_cast<int>(controllers.size()) < MAX_CONTROLLERS; ++k) {
        if (!SDL_IsGameController(k)) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(k)) {
            engine::Log::Info(engine::Log::Cat("game controller: ", SDL_GameControllerName(controller)));
            controllers.push_back(controller);
        }
    }
}

void GamepadInput::Poll(std::vector<int>& pressed) {
    pressed.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (!started) {
        started = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            engine::Log::Info(engine::Log::Cat("no game controller support: ", SDL_GetError()));
            return;
        }
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    if (SDL_NumJoysticks() != joysticks) OpenControllers();
    for (size_t c = 0; c < controllers.size(); ++c) {
        for (int button = 0; button < BUTTON_COUNT; ++button) {
            const bool down =
                SDL_GameControllerGetButton(controllers[c], static_cast<SDL_GameControllerButton>(button)) != 0;
            if (down && !wasDown[c][static_cast<size_t>(button)]) pressed.push_back(button);
            wasDown[c][static_cast<size_t>(button)] = down;
        }
    }
}
