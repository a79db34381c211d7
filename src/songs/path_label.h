// PathLabel: a folder's path on a label too narrow for it. The home folder is written ~, and what
// does not fit is cut from the front, after dots: the end of a path is where the folder's own
// name is.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Text;
}

class PathLabel {
public:
    // The label says `prefix` and then the path, as much of its end as `maxWidth` leaves room for.
    static void Fit(engine::Text* label, const std::string& prefix, const std::filesystem::path& path, float maxWidth);
    // The same for any text (a path being typed, with its cursor).
    static void FitEnd(engine::Text* label, const std::string& prefix, const std::string& text, float maxWidth);
    // The path with the home folder written ~.
    static std::string Shown(const std::filesystem::path& path);
};
