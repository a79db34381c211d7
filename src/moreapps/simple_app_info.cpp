// SimpleAppInfo: taking what to show from a catalogue entry.
#include "src/moreapps/simple_app_info.h"

#include "src/moreapps/orvane_extension.h"

SimpleAppInfo::SimpleAppInfo(std::shared_ptr<::AppInfo> entry) { SetAppInfo(std::move(entry)); }

SimpleAppInfo::SimpleAppInfo(std::string name, std::string url, std::shared_ptr<engine::Sprite> icon)
    : Icon(std::move(icon)), Name(std::move(name)), URL(std::move(url)) {}

void SimpleAppInfo::SetAppInfo(std::shared_ptr<::AppInfo> entry) {
    appInfo = std::move(entry);
    if (!appInfo) return;
    // A name is one line under an icon: a catalogue's very long one is cut to fit.
    Name = OrvaneExtension::Utf8Prefix(appInfo->AppName(), MAX_NAME_BYTES);
    URL = appInfo->Store() ? appInfo->Store()->StoreUrl() : std::string();
}
