// DefaultApps: the screen's own list of the maker's apps, shown when the catalogue gives fewer
// than two (no network, a time-out, a bad answer). Filled by the scene.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "src/moreapps/simple_app_info.h"

class DefaultApps : public engine::Component {
public:
    std::vector<SimpleAppInfo> Apps;
};
