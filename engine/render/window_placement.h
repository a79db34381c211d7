// WindowPlacement: the desktop window's size, position and full-screen state. The size comes from
// `--window WxH` when given, else from the last run, else the default 1280 x 720; `--fullscreen`
// starts full screen. What the player leaves the window at is kept in the preferences store under
// its own key, "Window", apart from the game's records.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Options;

struct WindowPlacement {
    static constexpr const char* KEY = "Window";
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;
    // Smaller windows cannot show the interface; larger ones are no real screen.
    static constexpr int MIN_SIDE = 240;
    static constexpr int MAX_SIDE = 16384;

    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    // The window's top-left corner on the desktop, when one was kept.
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;

    // "1024x768" → {1024, 768}; nothing, with `error` set, for anything else or a size out of range.
    static std::optional<WindowPlacement> ParseSize(std::string_view text, std::string& error);
    // The placement a run starts with: the stored one, then --window and --fullscreen on top.
    // False with `error` set when --window is not a usable size.
    static bool FromOptions(const Options& options, WindowPlacement& placement, std::string& error);

    std::string ToXml() const;
    // A placement read back from ToXml's text; nothing for a text that is not one, or out of range.
    static std::optional<WindowPlacement> FromXml(std::string_view text);

    // The stored placement (with a warning when one is stored but unusable), or the default.
    static WindowPlacement Load();
    // Writes this placement to the preferences store and saves the store.
    void Store() const;
};

}  // namespace engine
