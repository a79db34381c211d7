#include "engine/render/window_placement.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

#include "engine/core/options.h"
#include "engine/core/log.h"
#include "engine/resources/preferences.h"

namespace engine {

namespace {

bool InRange(int side) { return side >= WindowPlacement::MIN_SIDE && side <= WindowPlacement::MAX_SIDE; }

// A whole number spanning all of `text`.
std::optional<int> ReadInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Desktop coordinates can be negative (a screen left of the main one) but not absurd.
bool PositionInRange(int v) { return v > -WindowPlacement::MAX_SIDE && v < 2 * WindowPlacement::MAX_SIDE; }

}  // namespace

std::optional<WindowPlacement> WindowPlacement::ParseSize(std::string_view text, std::string& error) {
    const size_t cross = text.find('x');
    const std::optional<int> w = cross == std::string_view::npos ? std::nullopt : ReadInt(text.substr(0, cross));
    const std::optional<int> h = cross == std::string_view::npos ? std::nullopt : ReadInt(text.substr(cross + 1));
    if (!w || !h) {
        error = Log::Cat("--window ", text, ": expected WIDTHxHEIGHT in pixels, such as 1280x720");
        return std::nullopt;
    }
    if (!InRange(*w) || !InRange(*h)) {
        error = Log::Cat("--window ", text, ": each side must be from ", MIN_SIDE, " to ", MAX_SIDE, " pixels");
        return std::nullopt;
    }
    WindowPlacement placement;
    placement.width = *w;
    placement.height = *h;
    return placement;
}

bool WindowPlacement::FromOptions(const Options& options, WindowPlacement& placement, std::string& error) {
    placement = Load();
    if (options.Has("window")) {
        const std::optional<WindowPlacement> size = ParseSize(options.Get("window"), error);
        if (!size) return false;
        placement.width = size->width;
        placement.height = size->height;
    }
    if (options.Has("fullscreen")) placement.fullscreen = true;
    return true;
}

std::string WindowPlacement::ToXml() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Window");
    root.append_child("Width").text().set(width);
    root.append_child("Height").text().set(height);
    if (x && y) {
        root.append_child("X").text().set(*x);
        root.append_child("Y").text().set(*y);
    }
    root.append_child("Fullscreen").text().set(fullscreen);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::optional<WindowPlacement> WindowPlacement::FromXml(std::string_view text) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default)) return std::nullopt;
    pugi::xml_node root = document.child("Window");
    if (!root) return std::nullopt;
    WindowPlacement placement;
    const std::optional<int> w = ReadInt(root.child_value("Width"));
    const std::optional<int> h = ReadInt(root.child_value("Height"));
    if (!w || !h || !InRange(*w) || !InRange(*h)) return std::nullopt;
    placement.width = *w;
    placement.height = *h;
    const std::optional<int> x = ReadInt(root.child_value("X"));
    const std::optional<int> y = ReadInt(root.child_value("Y"));
    if (x && y && PositionInRange(*x) && PositionInRange(*y)) {
        placement.x = x;
        placement.y = y;
    }
    const std::string_view fullscreen = root.child_value("Fullscreen");
    placement.fullscreen = fullscreen == "true";
    return placement;
}

WindowPlacement WindowPlacement::Load() {
    if (!Preferences::HasKey(KEY)) return {};
    const std::optional<WindowPlacement> stored = FromXml(Preferences::GetString(KEY));
    if (stored) return *stored;
    Log::Warning(Log::Cat("window: the stored '", KEY, "' placement cannot be used; opening at the default size"));
    return {};
}

void WindowPlacement::Store() const {
    Preferences::SetString(KEY, ToXml());
    if (!Preferences::Save()) Log::Warning("window: its size and place could not be saved");
}

}  // namespace engine
