#include "engine/app/window.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio_format.h"
#include "engine/core/app_identity.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"

namespace engine {

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool Window::Init(const Options& options, bool headless) {
    std::string error;
    if (!WindowPlacement::FromOptions(options, placement_, error)) {
        Log::Error(error);
        return false;
    }
    if (headless) return true;  // offscreen runs have no window; the renderer takes the size
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(Log::Cat("window: SDL video could not start: ", SDL_GetError()));
        return false;
    }
    EventClock::Enable();
    width_ = placement_.width;
    height_ = placement_.height;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(AppIdentity::Current().name.c_str(), StartX(), StartY(), width_, height_, flags);
    if (!window_) {
        Log::Error(Log::Cat("window: could not be created: ", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    RefreshSize();
    return true;
}

int Window::StartX() const {
    if (!placement_.x || !placement_.y) return SDL_WINDOWPOS_CENTERED;
    // A display unplugged since the last run must not leave the window out of sight.
    const SDL_Point corner{*placement_.x, *placement_.y};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) return corner.x;
    }
    return SDL_WINDOWPOS_CENTERED;
}

int Window::StartY() const { return StartX() == SDL_WINDOWPOS_CENTERED ? SDL_WINDOWPOS_CENTERED : *placement_.y; }

void Window::TrackPlacement() {
    if (!window_ || placement_.fullscreen) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= WindowPlacement::MIN_SIDE && h >= WindowPlacement::MIN_SIDE) {
        placement_.width = std::min(w, WindowPlacement::MAX_SIDE);
        placement_.height = std::min(h, WindowPlacement::MAX_SIDE);
    }
    placement_.x = x;
    placement_.y = y;
}

void Window::RefreshSize() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (w < 1 || h < 1 || pw < 1 || ph < 1) return;  // minimised: keep the last size
    width_ = w;
    height_ = h;
    pixelWidth_ = pw;
    pixelHeight_ = ph;
}

void Window::Shutdown() {
    if (!window_) return;
    TrackPlacement();
    placement_.Store();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    TrackPlacement();  // the windowed size to come back to
    placement_.fullscreen = !placement_.fullscreen;
    SDL_SetWindowFullscreen(window_, placement_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    placement_.Store();
}

void Window::PollEvents() {
    if (!window_) return;
    SDL_Event event;
    RefreshSize();
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            RefreshSize();
            TrackPlacement();
        }
        eventClock_.Note(event);
        HandleEvent(event);
    }
}

void Window::HandleEvent(const SDL_Event& event) {
    InputEvent e;
    // A tap is timed from when it was made, not from the frame that polls it.
    const int64_t waited =
        event.type == SDL_SYSWMEVENT ? 0 : static_cast<int64_t>(eventClock_.WaitedMs(event)) * SAMPLE_RATE / 1000;
    switch (event.type) {
        case SDL_QUIT: FrameLoop::RequestQuit(); return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat) return;
            e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = MapKey(event.key.keysym.sym);
            if (e.key == Key::F11 && event.type == SDL_KEYDOWN) ToggleFullscreen();
            if (event.key.keysym.sym == SDLK_AC_BACK) e.key = Key::Escape;  // Android's back button
            Input::Queue(e, waited);
            return;
        case SDL_TEXTINPUT:
            Input::Queue(InputEvent::Typed(event.text.text), waited);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            e.pointerId = 0;
            e.x = PixelX(static_cast<float>(event.button.x));
            e.y = PixelY(static_cast<float>(event.button.y));
            Input::Queue(e, waited);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return;
            e.type = InputEvent::Type::PointerMove;
            e.x = PixelX(static_cast<float>(event.motion.x));
            e.y = PixelY(static_cast<float>(event.motion.y));
            Input::Queue(e, waited);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            e.type = event.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                     : event.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                  : InputEvent::Type::PointerMove;
            // Finger ids are large numbers; offset them so they never meet the mouse's 0.
            e.pointerId = 1 + static_cast<int>(event.tfinger.fingerId & 0xffff);
            e.x = event.tfinger.x * static_cast<float>(pixelWidth_);
            e.y = event.tfinger.y * static_cast<float>(pixelHeight_);
            Input::Queue(e, waited);
            return;
        default: return;
    }
}

Key Window::MapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_F11: return Key::F11;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_F2: return Key::F2;
        default: return Key::Unknown;
    }
}

}  // namespace engine
