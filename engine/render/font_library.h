// FontLibrary: TrueType fonts opened through SDL2_ttf, one per file, pixel size and outline width,
// kept until shutdown. A font is named by file stem ("DejaVuSans-Bold"): it is looked for under
// "fonts/" in the resources, then among the system's DejaVu fonts. An unknown name falls back to
// the default font with one logged warning.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/engine_context.h"

namespace engine {

class FontLibrary {
public:
    // The game's face: a bold, round, very legible sans.
    static constexpr const char* DEFAULT_FONT = "DejaVuSans-Bold";
    static constexpr const char* SYSTEM_FONT_DIR = "/usr/share/fonts/truetype/dejavu";
    static constexpr int MAX_PIXEL_SIZE = 1024;

    // Null only when not even the default font can be opened.
    static TTF_Font* Get(std::string_view name, int pixelSize, int outlinePixels = 0);
    // Closes every font and, if this library started SDL2_ttf, stops it.
    static void Shutdown();

private:
    static bool EnsureStarted();
    static std::filesystem::path Resolve(std::string_view name);

    using Key = std::tuple<std::string, int, int>;
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::map<Key, TTF_Font*> fonts;
        std::map<std::string, std::filesystem::path, std::less<>> paths;
        bool startedTtf = false;
    };
    static inline std::map<Key, TTF_Font*>& fonts = Context<State>().fonts;
    static inline std::map<std::string, std::filesystem::path, std::less<>>& paths = Context<State>().paths;
    static inline bool& startedTtf = Context<State>().startedTtf;
};

}  // namespace engine
