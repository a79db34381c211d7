// Window: the SDL window and the platform events of a desktop run. Keys, the mouse and touch
// fingers become engine input events; closing the window quits; F11 toggles full screen. It opens
// where the player left it last time (WindowPlacement) unless --window or --fullscreen say
// otherwise, and keeps its size, place and full-screen state when it closes.
#pragma once

#include <SDL.h>

#include "engine/app/event_clock.h"
#include "engine/core/subsystem.h"
#include "engine/input/input.h"
#include "engine/render/window_placement.h"
#include "engine/render/window_surface.h"

namespace engine {

class Window : public Subsystem, public WindowSurface {
public:
    const char* Name() const override { return "window"; }
    bool Init(const Options& options, bool headless) override;
    void PollEvents() override;
    void Shutdown() override;

    SDL_Window* sdlWindow() const override { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The drawable size in pixels; larger than width() x height() on a high-density display.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    void ToggleFullscreen();
    bool fullscreen() const { return placement_.fullscreen; }
    // What would be stored now: the windowed size and place, and whether it is full screen.
    const WindowPlacement& placement() const { return placement_; }

    static Key MapKey(SDL_Keycode code);

private:
    void HandleEvent(const SDL_Event& event);
    void RefreshSize();
    // Follows the windowed size and place, which full screen must not overwrite.
    void TrackPlacement();
    // The stored corner when it lies on a display now, else centred.
    int StartX() const;
    int StartY() const;
    // Pointer positions go out in drawable pixels, the unit the renderer and the cameras work in.
    float PixelX(float windowX) const { return windowX * static_cast<float>(pixelWidth_) / static_cast<float>(width_); }
    float PixelY(float windowY) const {
        return windowY * static_cast<float>(pixelHeight_) / static_cast<float>(height_);
    }

    SDL_Window* window_ = nullptr;
    int width_ = 1280;
    int height_ = 720;
    int pixelWidth_ = 1280;
    int pixelHeight_ = 720;
    WindowPlacement placement_;
    EventClock eventClock_;
};

// True when a display can be opened (an X11 or Wayland session is reachable).
bool DisplayAvailable();

}  // namespace engine
