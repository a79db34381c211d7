// SessionScreenshots: pictures of a headless session for a person to look at. When the variable
// DRUMFALL_SCREENSHOT_DIR names a folder, a software renderer joins the frame loop (drawing only
// when asked, so the session runs as fast as without it) and Take saves the next frame there.
// Without the variable it does nothing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/headless_driver.h"
#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/render/render_system.h"

class SessionScreenshots {
public:
    void StartIfAsked() {
        const char* dir = std::getenv("DRUMFALL_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        folder = dir;
        std::filesystem::create_directories(folder);
        engine::Options options;
        options.DefineEngineOptions();
        auto system = std::make_unique<engine::RenderSystem>();
        if (!system->Init(options, true)) return;
        render = system.get();
        engine::FrameLoop::AddSubsystem(std::move(system));
    }
    // The frame loop owns the renderer; forgetting it is enough once the loop is reset.
    void Forget() { render = nullptr; }
    void Remove() {
        if (render) engine::FrameLoop::RemoveSubsystem(render);
        render = nullptr;
    }
    // Steps one frame with drawing on and saves it as `name`.png.
    void Take(engine::HeadlessDriver& driver, const std::string& name) {
        if (!render) return;
        render->SetDrawing(true);
        driver.Step();
        render->SetDrawing(false);
        render->SaveScreenshot(folder / (name + ".png"));
    }

private:
    engine::RenderSystem* render = nullptr;
    std::filesystem::path folder;
};
