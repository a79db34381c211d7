// Window: the SDL window and the platform events of a desktop run. Keys, the mouse and touch
// fingers become engine input events; closing the window quits; F11 toggles full screen.
#pragma once

#include <SDL.h>

#include "engine/app/subsystem.h"
#include "engine/input/input.h"

namespace engine {

class Window : public Subsystem {
public:
    const char* Name() const override { return "window"; }
    bool Init(const Options& options, bool headless) override;
    void PollEvents() override;
    void Shutdown() override;

    SDL_Window* sdlWindow() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void ToggleFullscreen();

    static Key MapKey(SDL_Keycode code);
    static inline const char* TITLE = "Drumfall";

private:
    void HandleEvent(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    int width_ = 1280;
    int height_ = 720;
    bool fullscreen_ = false;
};

// True when a display can be opened (an X11 or Wayland session is reachable).
bool DisplayAvailable();

}  // namespace engine
