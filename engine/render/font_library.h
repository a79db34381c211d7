// FontLibrary: TrueType fonts opened through SDL2_ttf, one per file, pixel size and outline width.
// An open font costs a few hundred kilobytes (FreeType's face and hinting data, the shaper's
// tables), and labels that grow and shrink ask for many sizes: only the MOST_OPEN fonts used last
// stay open, and a font pointer is good until the next Get. A font is named by file stem
// ("DejaVuSans-Bold"): it is looked for under "fonts/" in the resources, then among the system's
// DejaVu fonts. An unknown name falls back to the default font with one logged warning.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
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

    static constexpr size_t MOST_OPEN = 8;

    // Null only when not even the default font can be opened.
    static TTF_Font* Get(std::string_view name, int pixelSize, int outlinePixels = 0);
    // How many fonts are open now (tests).
    static size_t OpenCount();
    // Closes every font and, if this library started SDL2_ttf, stops it.
    static void Shutdown();

private:
    static bool EnsureStarted();
    static std::filesystem::path Resolve(std::string_view name);

    // Closes the least recently used fonts beyond MOST_OPEN.
    static void CloseIdle();

    using Key = std::tuple<std::string, int, int>;
    struct Open {
        TTF_Font* font = nullptr;  // null: the file could not be opened (reported once)
        uint64_t lastUse = 0;
    };
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::map<Key, Open> fonts;
        std::map<std::string, std::filesystem::path, std::less<>> paths;
        uint64_t uses = 0;
        bool startedTtf = false;
    };
    static inline std::map<Key, Open>& fonts = Context<State>().fonts;
    static inline uint64_t& uses = Context<State>().uses;
    static inline std::map<std::string, std::filesystem::path, std::less<>>& paths = Context<State>().paths;
    static inline bool& startedTtf = Context<State>().startedTtf;
};

}  // namespace engine
