// SimpleAppInfo: what one carousel item shows: a name, an icon to start with and the link a tap
// opens, and the catalogue entry behind it when there is one (the screen's own fallback apps
// have none).
#pragma once

#include <memory>
#include <string>

#include "engine/render/sprite.h"
#include "src/moreapps/app_info.h"

class SimpleAppInfo {
public:
    static constexpr size_t MAX_NAME_BYTES = 40;

    SimpleAppInfo() = default;
    explicit SimpleAppInfo(std::shared_ptr<::AppInfo> appInfo);
    SimpleAppInfo(std::string name, std::string url, std::shared_ptr<engine::Sprite> icon);

    const std::shared_ptr<::AppInfo>& AppInfo() const { return appInfo; }
    // Also takes the entry's app name and store link.
    void SetAppInfo(std::shared_ptr<::AppInfo> entry);

    std::shared_ptr<engine::Sprite> Icon;
    std::string Name;
    std::string URL;

private:
    std::shared_ptr<::AppInfo> appInfo;
};
