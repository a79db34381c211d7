// RenderSystem: the subsystem that draws every frame (step 7). In a window with a GPU it uses SDL's
// accelerated renderer with vsync on the Window's SDL window. Where the frame is made on the CPU
// anyway (no GPU, or a GL driver that rasterises in software, see GpuProbe), it draws on a Canvas
// over the window's own surface and paces itself to the display's refresh; headless it draws on a
// Canvas over an offscreen surface, 1280 x 720 unless set otherwise. `--screenshot FILE.png` saves
// the last frame drawn when the program ends. Each frame it clears to the main camera's background
// colour and draws the renderers of the loaded scenes in draw order.
//
// A headless run draws only when its frames are wanted: with --screenshot, or when a test or tool
// switches drawing on. Otherwise a long headless run (a demo stage) would spend most of its time
// drawing pictures that nobody sees; nothing the game does depends on drawing.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/subsystem.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/scene_shown_signal.h"
#include "engine/render/texture_cache.h"

namespace engine {

class RenderContext;

class RenderSystem : public Subsystem {
public:
    const char* Name() const override { return "renderer"; }
    bool Init(const Options& options, bool headless) override;
    // Largest headless frame: an 8K picture. Drawing one holds several buffers of its size, so a
    // larger --window would take gigabytes of memory before the first frame.
    static constexpr long long MAX_HEADLESS_PIXELS = 7680LL * 4320LL;
    // Textures kept for pictures not shown right now are limited to about this many screens' worth.
    static constexpr double TEXTURE_BUDGET_SCREENS = 3.0;
    // Why --window cannot be the size of a headless run's frames; empty when it can (or is absent).
    static std::string CheckHeadlessSize(const Options& options);
    void Draw() override;
    void Shutdown() override;

    // The running render system, or null before Init and after Shutdown.
    static RenderSystem* Current() { return current; }

    // Textures are rasterised at half the pixels the screen needs (low-memory devices); takes effect
    // from the next frame.
    static void SetHalfResolutionTextures(bool half) { halfResolution = half; }
    static bool HalfResolutionTextures() { return halfResolution; }

    bool headless() const { return offscreen_; }
    // True when the frame is drawn on the CPU with a Canvas rather than by an SDL renderer.
    bool drawsOnCanvas() const { return onCanvas_; }
    bool drawing() const { return drawing_; }
    // False while the window is hidden or minimised (frames are then skipped); always true headless.
    bool visible() const;
    void SetDrawing(bool on) { drawing_ = on; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Headless only: draw into a surface of this size from the next frame (tests, benchmarks).
    bool SetOffscreenSize(int width, int height);

    // The frame drawn last: read back from the offscreen surface, or in a window the copy kept
    // before presenting when a screenshot is wanted (empty otherwise).
    Image ReadFrame();
    bool SaveScreenshot(const std::filesystem::path& file);

    TextureCache& textures() { return textures_; }
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    bool CreateOffscreen(int width, int height);
    bool CreateWindowed();
    // Draws on the window's own surface with a Canvas; false when its pixels are not 32-bit RGB.
    bool UseWindowSurface();
    void DestroyRenderer();
    void UpdateSize();
    // The surface the canvas draws on this frame: the offscreen one or the window's.
    SDL_Surface* CanvasSurface();
    Image ReadBack();
    void DrawScene(RenderContext& context, const CameraView& view);
    SDL_Rect ClipRect(const CameraView& view, glm::vec2 worldMin, glm::vec2 worldMax) const;
    void WaitForRefresh();
    void Presented();

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        RenderSystem* current = nullptr;
        bool halfResolution = false;
    };
    static inline RenderSystem*& current = Context<State>().current;
    static inline bool& halfResolution = Context<State>().halfResolution;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool onCanvas_ = false;
    bool offscreen_ = false;  // headless: drawn into surface_, made on the first frame drawn
    Canvas canvas_;
    TextureCache textures_;
    SceneShownSignal shown_;
    std::string lastScene_;  // the scene of the last frame presented
    int width_ = 1280;
    int height_ = 720;
    std::string screenshotPath_;
    Image windowedFrame_;  // a windowed run keeps its last frame only when a screenshot is wanted
    int lastDrawCalls_ = 0;
    bool drawing_ = true;
    bool paced_ = false;  // a window drawn without vsync waits for the refresh itself
    double lastPresent_ = 0.0;  // seconds
};

}  // namespace engine
