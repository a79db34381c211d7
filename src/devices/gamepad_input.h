// GamepadInput: game controllers through SDL's game controller API, which gives every known pad
// the same button names (A, B, X, Y, shoulders...). Controllers are opened when the game starts
// and whenever the number of joysticks changes, so one plugged in later plays too. Each poll
// reports the buttons that went down since the last one. Only a windowed run polls: without SDL's
// video and events there is no controller state to read.
#pragma once

#include <array>
#include <vector>

struct _SDL_GameController;

class GamepadInput {
public:
    static constexpr int BUTTON_COUNT = 21;  // SDL_CONTROLLER_BUTTON_MAX
    static constexpr int MAX_CONTROLLERS = 8;

    ~GamepadInput();
    // Buttons newly down since the last poll, over all controllers.
    void Poll(std::vector<int>& pressed);

private:
    void OpenControllers();

    bool started = false;
    int joysticks = -1;
    std::vector<_SDL_GameController*> controllers;
    std::array<std::array<bool, BUTTON_COUNT>, MAX_CONTROLLERS> wasDown{};
};
