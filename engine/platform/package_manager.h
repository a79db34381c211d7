// PackageManager: whether an app with a given identifier is installed and can be started. On the
// desktop an installed application has a desktop entry "<id>.desktop" in one of the XDG
// applications folders: $XDG_DATA_HOME/applications (~/.local/share/applications) and
// <dir>/applications for every dir of $XDG_DATA_DIRS (/usr/local/share:/usr/share).
// Identifiers come from outside (a web catalogue): only letters, digits, ".", "_" and "-" are
// looked up, never a name that could leave those folders. Tests point the folders elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/engine_context.h"

namespace engine::platform {

class PackageManager {
public:
    static bool IsLaunchable(std::string_view packageName);
    static bool IsPackageName(std::string_view packageName);

    static std::vector<std::filesystem::path> ApplicationFolders();
    // Replaces the folders searched (tests); nothing goes back to the XDG ones.
    static void SetApplicationFolders(std::optional<std::vector<std::filesystem::path>> folders);

private:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::optional<std::vector<std::filesystem::path>> folderOverride;
    };
    static inline std::optional<std::vector<std::filesystem::path>>& folderOverride = Context<State>().folderOverride;
};

}  // namespace engine::platform
