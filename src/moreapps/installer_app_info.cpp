// InstallerAppInfo: the device check and the stored form.
#include "src/moreapps/installer_app_info.h"

#include "engine/platform/package_manager.h"

InstallerAppInfo::InstallerAppInfo(std::string packageName_, std::string appName_, std::string appIconURL_)
    : AppInfo(std::move(packageName_), std::move(appName_), std::move(appIconURL_)) {}

InstallerAppInfo::InstallerAppInfo(std::string packageName_, std::string appProtocol_, std::string appName_,
                                   std::string appIconURL_, int rewardCount_, std::optional<StoreInfo> store_)
    : AppInfo(std::move(packageName_), std::move(appName_), std::move(appIconURL_), std::move(store_)),
      rewardCount(rewardCount_),
      appProtocol(std::move(appProtocol_)) {}

bool InstallerAppInfo::IsInstaled() {
    isInstalled = engine::platform::PackageManager::IsLaunchable(packageName);
    return isInstalled;
}

InstallerAppInfo::Stored InstallerAppInfo::ToStored() const {
    return {packageName, appName, appIconURL, store, isUpdated, State, rewardCount, appProtocol};
}
