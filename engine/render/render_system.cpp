#include "engine/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/core/log.h"
#include "engine/core/run_status.h"
#include "engine/render/camera.h"
#include "engine/render/draw_order.h"
#include "engine/render/font_library.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window_placement.h"
#include "engine/render/window_surface.h"

namespace engine {

static double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool RenderSystem::Init(const Options& options, bool headless) {
    screenshotPath_ = options.Get("screenshot");
    // Sprites are rasterised for the screen, but bitmaps and animated scales are resampled: smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int width = Screen::DEFAULT_WIDTH, height = Screen::DEFAULT_HEIGHT;
    std::string error;
    if (headless && options.Has("window")) {
        // Headless, --window is the size of the pictures drawn (screenshots at every window shape).
        const std::optional<WindowPlacement> size = WindowPlacement::ParseSize(options.Get("window"), error);
        if (!size) {
            Log::Error(error);
            return false;
        }
        width = size->width;
        height = size->height;
    }
    const bool made = headless ? CreateOffscreen(width, height) : CreateWindowed();
    if (!made) return false;
    if (!FontLibrary::Get(FontLibrary::DEFAULT_FONT, 16)) {
        // Without fonts the game would show no words at all; that is a broken installation.
        DestroyRenderer();
        return false;
    }
    current = this;
    UpdateSize();
    drawing_ = !headless || !screenshotPath_.empty();
    if (!drawing_) Log::Info("renderer: headless without --screenshot, frames are not drawn");
    return true;
}

bool RenderSystem::CreateOffscreen(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(Log::Cat("renderer: offscreen surface ", width, "x", height, " failed: ", SDL_GetError()));
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error(Log::Cat("renderer: software renderer failed: ", SDL_GetError()));
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    textures_.SetRenderer(renderer_);
    return true;
}

bool RenderSystem::CreateWindowed() {
    const WindowSurface* window = FrameLoop::Find<WindowSurface>();
    window_ = window ? window->sdlWindow() : nullptr;
    if (!window_) {
        Log::Error("renderer: there is no window to draw in (the window subsystem must start first)");
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    paced_ = false;
    if (renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        const std::string rasteriser = SoftwareRasteriser(renderer_);
        if (!rasteriser.empty()) UseSoftwareRenderer(rasteriser);
    }
    if (!renderer_) {
        Log::Warning(Log::Cat("renderer: no accelerated renderer (", SDL_GetError(), "), drawing in software"));
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        paced_ = true;
    }
    if (!renderer_) {
        Log::Error(Log::Cat("renderer: could not be created: ", SDL_GetError()));
        window_ = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) Log::Info(Log::Cat("renderer: ", info.name));
    textures_.SetRenderer(renderer_);
    lastPresent_ = Seconds();
    return true;
}

std::string RenderSystem::SoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return {};
    // The GL renderer leaves its context current: its driver names itself.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name) return {};
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (text.find(software) != std::string::npos) return text;
    }
    return {};
}

// OpenGL drawn by the CPU runs a shader program for every pixel of every sprite; SDL's own
// software renderer copies opaque rows with memcpy and blends with tight loops, several times
// cheaper on the same CPU, and puts its frame on the screen through the window system's shared
// memory instead of through GL. When that cannot be had (a window system without a native
// framebuffer), the GL renderer is made again.
void RenderSystem::UseSoftwareRenderer(const std::string& rasteriser) {
    SDL_DestroyRenderer(renderer_);
    const char* previous = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const std::string kept = previous ? previous : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) {
        Log::Info(Log::Cat("renderer: OpenGL is drawn in software (", rasteriser, "): SDL's software renderer instead"));
        paced_ = true;
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, previous ? kept.c_str() : nullptr);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

void RenderSystem::WaitForRefresh() {
    // Without vsync the frames come at the display's refresh rate all the same: a faster loop
    // would draw pictures the screen never shows.
    SDL_DisplayMode mode;
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const double period = 1.0 / hz;
    const double due = lastPresent_ + period;
    double now = Seconds();
    if (now < due) {
        std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
        now = Seconds();
    }
    // A frame that came late starts the count again rather than hurrying the next ones.
    lastPresent_ = now - due < period ? due : now;
}

void RenderSystem::DestroyRenderer() {
    // Textures belong to the renderer: they go first.
    textures_.SetRenderer(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    window_ = nullptr;
}

bool RenderSystem::SetOffscreenSize(int width, int height) {
    if (!surface_ || width < 1 || height < 1) return false;
    if (width == width_ && height == height_) return true;
    DestroyRenderer();
    if (!CreateOffscreen(width, height)) return false;
    UpdateSize();
    return true;
}

void RenderSystem::UpdateSize() {
    int w = 0, h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    if (w < 1 || h < 1) return;  // minimised: keep the last size
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
}

bool RenderSystem::visible() const {
    if (!window_) return true;
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void RenderSystem::Draw() {
    if (!renderer_ || !drawing_ || !visible()) return;
    UpdateSize();
    const CameraView view = Camera::MainView();
    const Camera* camera = Camera::main();
    const Color background = camera ? camera->backgroundColor : Camera::DEFAULT_BACKGROUND;

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // A view narrower than the screen leaves bars; nothing of the scene is drawn on them.
    const SDL_Rect viewport{static_cast<int>(view.origin.x), static_cast<int>(view.origin.y), view.pixelWidth,
                            view.pixelHeight};
    const bool bars = viewport.w < width_ || viewport.h < height_;
    if (bars) {
        const Color bar = Camera::BAR_COLOR;
        SDL_SetRenderDrawColor(renderer_, Color::Byte(bar.r), Color::Byte(bar.g), Color::Byte(bar.b), 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, Color::Byte(background.r), Color::Byte(background.g), Color::Byte(background.b),
                           255);
    if (bars) {
        SDL_RenderFillRect(renderer_, &viewport);
        SDL_RenderSetClipRect(renderer_, &viewport);
    } else {
        SDL_RenderClear(renderer_);
    }

    RenderContext context(renderer_, view, textures_, halfResolution ? 0.5f : 1.0f);
    bool clipping = false;
    for (const DrawItem& item : DrawOrder::Collect()) {
        if (item.clipped) {
            SetClip(view, item.clipMin, item.clipMax);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipping = false;
        }
        item.renderer->Render(context, item.world);
    }
    if (clipping) SDL_RenderSetClipRect(renderer_, nullptr);
    lastDrawCalls_ = context.drawCalls();
    if (bars) SDL_RenderSetClipRect(renderer_, nullptr);

    if (!surface_ && !screenshotPath_.empty())
        windowedFrame_ = ReadBack();  // before present: after it the buffer is undefined
    SDL_RenderPresent(renderer_);     // offscreen this only flushes the queued drawing into the surface
    if (window_ && paced_) WaitForRefresh();
    textures_.EndFrame();
}

void RenderSystem::SetClip(const CameraView& view, glm::vec2 worldMin, glm::vec2 worldMax) {
    // Screen y grows downwards: the world's top edge is the rectangle's first row.
    const glm::vec2 a = view.WorldToScreen({worldMin.x, worldMax.y, 0.0f});
    const glm::vec2 b = view.WorldToScreen({worldMax.x, worldMin.y, 0.0f});
    SDL_Rect rect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
    rect.w = std::max(0, static_cast<int>(std::ceil(b.x)) - rect.x);
    rect.h = std::max(0, static_cast<int>(std::ceil(b.y)) - rect.y);
    // An empty rectangle would switch clipping off in SDL; a one-pixel one off screen hides all.
    if (rect.w == 0 || rect.h == 0) rect = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &rect);
}

Image RenderSystem::ReadFrame() {
    // In a window the back buffer is undefined once presented: only the copy taken before is good.
    return surface_ ? ReadBack() : windowedFrame_;
}

Image RenderSystem::ReadBack() {
    if (!renderer_) return {};
    Image image(width_, height_);
    SDL_RenderFlush(renderer_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), width_ * 4) != 0) {
        Log::Warning(Log::Cat("renderer: the frame could not be read back: ", SDL_GetError()));
        return {};
    }
    for (uint32_t& p : image.pixels) p |= 0xff000000u;  // the frame is opaque whatever the back end left in alpha
    return image;
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file) {
    const Image frame = ReadFrame();
    if (frame.empty() || !frame.WritePng(file)) {
        RunStatus::Fail(Log::Cat("screenshot could not be written to ", file.string()));
        return false;
    }
    Log::Info(Log::Cat("screenshot written to ", file.string()));
    return true;
}

void RenderSystem::Shutdown() {
    if (!screenshotPath_.empty() && renderer_) SaveScreenshot(screenshotPath_);
    DestroyRenderer();
    FontLibrary::Shutdown();
    Screen::Reset();
    if (current == this) current = nullptr;
}

}  // namespace engine
