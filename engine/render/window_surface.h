// WindowSurface: what the renderer needs of the window it draws in. The window subsystem sits
// above the renderer and implements this; the renderer finds it among the frame loop's
// subsystems, so it never names the window itself.
#pragma once

struct SDL_Window;

namespace engine {

class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    // Null until the window is open.
    virtual SDL_Window* sdlWindow() const = 0;
};

}  // namespace engine
