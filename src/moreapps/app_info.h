// AppInfo: one app of the maker's catalogue: its package identifier (the key everywhere), display
// name, icon path on the icon host, the store entry its link comes from, and its icon once it has
// been downloaded. Entries are shared (std::shared_ptr) so that the screen can tell two entries
// apart by identity; OnIconWasLoaded tells whoever listens that the icon has arrived.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "src/moreapps/store_info.h"

class AppInfo {
public:
    using IconLoaded = engine::Event<AppInfo*>;

    AppInfo() = default;
    AppInfo(std::string packageName, std::string appName, std::string appIconURL);
    AppInfo(std::string packageName, std::string appName, std::string appIconURL, std::optional<StoreInfo> store);
    virtual ~AppInfo() = default;
    AppInfo(const AppInfo&) = delete;
    AppInfo& operator=(const AppInfo&) = delete;

    const std::string& PackageName() const { return packageName; }
    void SetPackageName(std::string value) { packageName = std::move(value); }
    const std::string& AppName() const { return appName; }
    void SetAppName(std::string value) { appName = std::move(value); }
    const std::string& AppIconURL() const { return appIconURL; }
    void SetAppIconURL(std::string value) { appIconURL = std::move(value); }
    // Empty when the catalogue gave no store this game can link to.
    const std::optional<StoreInfo>& Store() const { return store; }
    void SetStore(std::optional<StoreInfo> value) { store = std::move(value); }
    bool IsUpdated() const { return isUpdated; }
    void SetIsUpdated(bool value) { isUpdated = value; }

    const std::shared_ptr<engine::Image>& IconTexture() const { return iconTexture; }
    // A sprite of the whole icon, pivot at its centre; none (and a warning) before the icon arrived.
    std::shared_ptr<engine::Sprite> IconSprite() const;
    // Keeps the icon and raises OnIconWasLoaded.
    void setIconTexture(engine::Image texture);

    IconLoaded OnIconWasLoaded;

protected:
    std::string packageName;
    std::string appName;
    std::string appIconURL;
    std::optional<StoreInfo> store;
    bool isUpdated = false;

private:
    std::shared_ptr<engine::Image> iconTexture;
};
