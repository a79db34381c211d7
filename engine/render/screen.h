// Screen: the pixel size of what is drawn this frame (the window's drawable area, or the offscreen
// surface of a headless run). The render system sets it at the start of every draw; everything
// that maps world units to pixels reads it from here.
#pragma once

#include "engine/core/engine_context.h"
#include "engine/core/event.h"

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        Event<> changed;
        int width_ = DEFAULT_WIDTH;
        int height_ = DEFAULT_HEIGHT;
    };
    // Raised when the size changes (a window resized or switched to full screen): for the layout
    // that was placed once and does not look again by itself.
    static inline Event<>& changed = Context<State>().changed;

    // Ignores sizes below one pixel (a minimised window keeps the last real size).
    static void SetSize(int width, int height) {
        if (width < 1 || height < 1) return;
        if (width == width_ && height == height_) return;
        width_ = width;
        height_ = height;
        changed.Invoke();
    }
    static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

private:
    static inline int& width_ = Context<State>().width_;
    static inline int& height_ = Context<State>().height_;
};

}  // namespace engine
