// MoreAppsScene: the cross-promotion screen ("MoreAppsScene", build index 8). A dimmed club
// backdrop, the title, the arc carousel across the middle (cut to its band), a back button, the
// settings panel in its corner, and the screen's own list of the maker's apps with packaged
// icons. MoreAppsGUI runs it. Also registers the carousel item template and the --catalogue
// option.
#pragma once

#include "engine/core/options.h"
#include "engine/core/scene.h"

class MoreAppsScene {
public:
    static constexpr const char* NAME = "MoreAppsScene";
    static constexpr int BUILD_INDEX = 8;

    static void DefineOptions(engine::Options& options);
    // The scene, the item template and the catalogue's configuration from the options.
    static void Register(const engine::Options& options);
    static void Build(engine::Scene& scene);
    static void BuildItem(engine::GameObject& root);
};
