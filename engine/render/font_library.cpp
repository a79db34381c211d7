#include "engine/render/font_library.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace fs = std::filesystem;

bool FontLibrary::EnsureStarted() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(Log::Cat("fonts: SDL2_ttf could not start: ", TTF_GetError()));
        return false;
    }
    startedTtf = true;
    return true;
}

fs::path FontLibrary::Resolve(std::string_view name) {
    if (auto it = paths.find(name); it != paths.end()) return it->second;
    fs::path found;
    std::error_code ec;
    if (auto located = Resources::Locate(std::string("fonts/") + std::string(name))) {
        found = *located;
    } else if (fs::path system = fs::path(SYSTEM_FONT_DIR) / (std::string(name) + ".ttf");
               fs::is_regular_file(system, ec)) {
        found = system;
    } else if (fs::is_regular_file(fs::path(name), ec)) {
        found = fs::path(name);
    } else if (name != DEFAULT_FONT) {
        Log::Warning(Log::Cat("font '", name, "' not found: using ", DEFAULT_FONT));
    }
    paths.emplace(std::string(name), found);
    return found;
}

TTF_Font* FontLibrary::Get(std::string_view name, int pixelSize, int outlinePixels) {
    if (!EnsureStarted()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    outlinePixels = std::clamp(outlinePixels, 0, pixelSize);
    const Key key{std::string(name), pixelSize, outlinePixels};
    if (auto it = fonts.find(key); it != fonts.end()) {
        it->second.lastUse = ++uses;
        return it->second.font;
    }

    fs::path file = Resolve(name);
    if (file.empty()) {
        // The missing name was reported once by Resolve; the default's own entry serves it.
        if (name != DEFAULT_FONT) return Get(DEFAULT_FONT, pixelSize, outlinePixels);
        Log::Error(Log::Cat("the default font ", DEFAULT_FONT, " is missing (install fonts-dejavu-core)"));
        fonts[key] = {nullptr, ++uses};
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!font) {
        Log::Error(Log::Cat("font ", file.string(), " could not be opened: ", TTF_GetError()));
    } else {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
    }
    fonts[key] = {font, ++uses};
    CloseIdle();
    return font;
}

size_t FontLibrary::OpenCount() {
    return static_cast<size_t>(std::count_if(fonts.begin(), fonts.end(), [](const auto& f) { return f.second.font; }));
}

void FontLibrary::CloseIdle() {
    while (OpenCount() > MOST_OPEN) {
        auto oldest = fonts.end();
        for (auto it = fonts.begin(); it != fonts.end(); ++it) {
            if (it->second.font && (oldest == fonts.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
        }
        TTF_CloseFont(oldest->second.font);
        fonts.erase(oldest);
    }
}

void FontLibrary::Shutdown() {
    for (auto& [key, open] : fonts) {
        if (open.font) TTF_CloseFont(open.font);
    }
    fonts.clear();
    paths.clear();
    uses = 0;
    if (startedTtf) {
        TTF_Quit();
        startedTtf = false;
    }
}

}  // namespace engine
