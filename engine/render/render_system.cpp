#include "engine/render/render_system.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/core/log.h"
#include "engine/core/run_status.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/draw_order.h"
#include "engine/render/font_library.h"
#include "engine/render/gpu_probe.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window_placement.h"
#include "engine/render/window_surface.h"

namespace engine {

static double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string RenderSystem::CheckHeadlessSize(const Options& options) {
    if (!options.Has("window")) return {};
    std::string error;
    const std::optional<WindowPlacement> size = WindowPlacement::ParseSize(options.Get("window"), error);
    if (!size) return error;
    if (static_cast<long long>(size->width) * size->height <= MAX_HEADLESS_PIXELS) return {};
    return Log::Cat("--window ", options.Get("window"), ": a headless frame may have at most ", MAX_HEADLESS_PIXELS,
                    " pixels (7680x4320)");
}

bool RenderSystem::Init(const Options& options, bool headless) {
    screenshotPath_ = options.Get("screenshot");
    // Pictures are large and come and go with scenes and animations: each one of a quarter
    // megabyte or more gets pages of its own, which go back to the system the moment it is freed,
    // instead of growing the heap for good (the allocator would otherwise raise that bar itself
    // after the first large block is freed).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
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
    drawing_ = !headless || !screenshotPath_.empty();
    if (drawing_ && !CanvasSurface() && headless) {
        DestroyRenderer();
        return false;
    }
    UpdateSize();
    shown_.Open();
    if (!drawing_) Log::Info("renderer: headless without --screenshot, frames are not drawn");
    return true;
}

bool RenderSystem::CreateOffscreen(int width, int height) {
    // The surface itself is made when the first frame is drawn: a headless run that draws nothing
    // never holds one.
    offscreen_ = true;
    width_ = width;
    height_ = height;
    onCanvas_ = true;
    textures_.UseCanvasPictures();
    return true;
}

bool RenderSystem::CreateWindowed() {
    const WindowSurface* window = FrameLoop::Find<WindowSurface>();
    window_ = window ? window->sdlWindow() : nullptr;
    if (!window_) {
        Log::Error("renderer: there is no window to draw in (the window subsystem must start first)");
        return false;
    }
    lastPresent_ = Seconds();
    paced_ = false;
    // A renderer asked for by name is used as asked; "software" means the CPU path.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool cpu = asked ? std::string(asked) == "software" : GpuProbe::GlDrawsOnCpu();
    if (cpu && UseWindowSurface()) return true;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_ && UseWindowSurface()) {
        Log::Warning(Log::Cat("renderer: no accelerated renderer (", SDL_GetError(), "), drawing on the CPU"));
        return true;
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error(Log::Cat("renderer: could not be created: ", SDL_GetError()));
        window_ = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        Log::Info(Log::Cat("renderer: ", info.name));
        paced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0;
    }
    textures_.SetRenderer(renderer_);
    return true;
}

// A GL driver drawing on the CPU runs a shader program for every pixel of every sprite; pixman's
// loops on the window's own surface are several times cheaper, and the frame reaches the screen
// through the window system's shared memory. SDL would otherwise make that surface a texture of a
// GL renderer, which loads the very driver this avoids.
bool RenderSystem::UseWindowSurface() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00ff0000u ||
        surface->format->Gmask != 0x0000ff00u || surface->format->Bmask != 0x000000ffu) {
        return false;
    }
    onCanvas_ = true;
    paced_ = true;
    textures_.UseCanvasPictures();
    Log::Info("renderer: drawing on the CPU into the window's surface");
    return true;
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
    canvas_.Release();
    onCanvas_ = false;
    offscreen_ = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    window_ = nullptr;
}

bool RenderSystem::SetOffscreenSize(int width, int height) {
    if (!offscreen_ || width < 1 || height < 1) return false;
    if (width == width_ && height == height_) return true;
    canvas_.Release();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    textures_.UseCanvasPictures();  // every picture was made for the old size
    width_ = width;
    height_ = height;
    UpdateSize();
    return true;
}

void RenderSystem::UpdateSize() {
    int w = 0, h = 0;
    if (offscreen_) {
        w = width_;
        h = height_;
    } else if (SDL_Surface* surface = onCanvas_ ? CanvasSurface() : nullptr) {
        w = surface->w;
        h = surface->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    if (w < 1 || h < 1) return;  // minimised: keep the last size
    width_ = w;
    height_ = h;
    textures_.SetBudget(static_cast<size_t>(TEXTURE_BUDGET_SCREENS * w * h * 4));
    Screen::SetSize(w, h);
}

bool RenderSystem::visible() const {
    if (!window_) return true;
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

SDL_Surface* RenderSystem::CanvasSurface() {
    if (offscreen_) {
        if (!surface_) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!surface_)
                Log::Error(Log::Cat("renderer: offscreen surface ", width_, "x", height_, " failed: ", SDL_GetError()));
        }
        return surface_;
    }
    // The window system makes the surface again after a resize; asking each frame follows it.
    return window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

void RenderSystem::Draw() {
    if ((!renderer_ && !onCanvas_) || !drawing_ || !visible()) return;
    UpdateSize();
    const CameraView view = Camera::MainView();
    const Camera* camera = Camera::main();
    const Color background = camera ? camera->backgroundColor : Camera::DEFAULT_BACKGROUND;
    // A view narrower than the screen leaves bars; nothing of the scene is drawn on them.
    const SDL_Rect viewport{static_cast<int>(view.origin.x), static_cast<int>(view.origin.y), view.pixelWidth,
                            view.pixelHeight};
    const bool bars = viewport.w < width_ || viewport.h < height_;

    if (onCanvas_) {
        SDL_Surface* surface = CanvasSurface();
        if (!surface || SDL_LockSurface(surface) != 0) return;
        if (!canvas_.Wrap(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch, true)) {
            SDL_UnlockSurface(surface);
            return;
        }
        canvas_.SetClip(std::nullopt);
        if (bars) canvas_.Fill(Canvas::Premultiplied(Camera::BAR_COLOR.WithAlpha(1.0f)));
        canvas_.FillBeforeDrawing(Canvas::Premultiplied(background.WithAlpha(1.0f)), viewport);
        RenderContext context(canvas_, view, textures_, halfResolution ? 0.5f : 1.0f);
        DrawScene(context, view);
        canvas_.Settle();
        canvas_.SetClip(std::nullopt);
        SDL_UnlockSurface(surface);
        if (window_) {
            if (!screenshotPath_.empty()) windowedFrame_ = ReadBack();
            SDL_UpdateWindowSurface(window_);
            if (paced_) WaitForRefresh();
        }
        Presented();
        return;
    }

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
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
    DrawScene(context, view);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!screenshotPath_.empty()) windowedFrame_ = ReadBack();  // before present: after it the buffer is undefined
    SDL_RenderPresent(renderer_);
    if (paced_) WaitForRefresh();
    Presented();
}

void RenderSystem::Presented() {
    const std::string& scene = SceneManager::GetActiveScene().name;
    if (scene != lastScene_) {
        textures_.DropUnusedThisFrame();
        lastScene_ = scene;
    }
    textures_.EndFrame();
    shown_.FrameShown(scene);
}

void RenderSystem::DrawScene(RenderContext& context, const CameraView& view) {
    // Items outside any clip rectangle are still kept inside the view (bars stay bare).
    const SDL_Rect viewport{static_cast<int>(view.origin.x), static_cast<int>(view.origin.y), view.pixelWidth,
                            view.pixelHeight};
    auto setClip = [&](std::optional<SDL_Rect> rect) {
        if (context.canvas()) {
            context.canvas()->SetClip(rect ? rect : std::optional<SDL_Rect>(viewport));
        } else {
            SDL_RenderSetClipRect(renderer_, rect ? &*rect : &viewport);
        }
    };
    setClip(std::nullopt);
    bool clipping = false;
    for (const DrawItem& item : DrawOrder::Collect()) {
        if (item.clipped) {
            setClip(ClipRect(view, item.clipMin, item.clipMax));
            clipping = true;
        } else if (clipping) {
            setClip(std::nullopt);
            clipping = false;
        }
        item.renderer->Render(context, item.world);
    }
    lastDrawCalls_ = context.drawCalls();
}

SDL_Rect RenderSystem::ClipRect(const CameraView& view, glm::vec2 worldMin, glm::vec2 worldMax) const {
    // Screen y grows downwards: the world's top edge is the rectangle's first row.
    const glm::vec2 a = view.WorldToScreen({worldMin.x, worldMax.y, 0.0f});
    const glm::vec2 b = view.WorldToScreen({worldMax.x, worldMin.y, 0.0f});
    SDL_Rect rect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
    rect.w = std::max(0, static_cast<int>(std::ceil(b.x)) - rect.x);
    rect.h = std::max(0, static_cast<int>(std::ceil(b.y)) - rect.y);
    // An empty rectangle would switch clipping off in SDL; a one-pixel one off screen hides all.
    if (rect.w == 0 || rect.h == 0) rect = {-2, -2, 1, 1};
    return rect;
}

Image RenderSystem::ReadFrame() {
    // In a window the back buffer is undefined once presented: only the copy taken before is good.
    return offscreen_ ? ReadBack() : windowedFrame_;
}

Image RenderSystem::ReadBack() {
    if (onCanvas_) {
        SDL_Surface* surface = CanvasSurface();
        if (!surface || SDL_LockSurface(surface) != 0) return {};
        Image image(surface->w, surface->h);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<ptrdiff_t>(y) * surface->pitch);
            uint32_t* to = image.pixels.data() + static_cast<size_t>(y) * surface->w;
            for (int x = 0; x < surface->w; ++x) to[x] = row[x] | 0xff000000u;
        }
        SDL_UnlockSurface(surface);
        return image;
    }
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
    if (!screenshotPath_.empty() && (renderer_ || onCanvas_)) SaveScreenshot(screenshotPath_);
    DestroyRenderer();
    FontLibrary::Shutdown();
    Screen::Reset();
    if (current == this) current = nullptr;
}

}  // namespace engine
