// AppInfo: the icon and its sprite.
#include "src/moreapps/app_info.h"

#include "engine/core/log.h"

AppInfo::AppInfo(std::string packageName_, std::string appName_, std::string appIconURL_)
    : AppInfo(std::move(packageName_), std::move(appName_), std::move(appIconURL_), StoreInfo{}) {}

AppInfo::AppInfo(std::string packageName_, std::string appName_, std::string appIconURL_,
                 std::optional<StoreInfo> store_)
    : packageName(std::move(packageName_)),
      appName(std::move(appName_)),
      appIconURL(std::move(appIconURL_)),
      store(std::move(store_)) {}

std::shared_ptr<engine::Sprite> AppInfo::IconSprite() const {
    if (!iconTexture || iconTexture->empty()) {
        engine::Log::Warning("IconTexture is null");
        return nullptr;
    }
    // The sprite's pivot defaults to its centre.
    return engine::Sprite::FromImage("icon:" + packageName, *iconTexture);
}

void AppInfo::setIconTexture(engine::Image texture) {
    iconTexture = std::make_shared<engine::Image>(std::move(texture));
    if (OnIconWasLoaded.HasSubscribers()) OnIconWasLoaded.Invoke(this);
}
