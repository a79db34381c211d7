// InstallerAppInfo: a promoted app as the installed-apps tracker keeps it: the catalogue entry
// with its install state, the reward for installing it and the catalogue's protocol text.
// Stored() is the record written to the preferences store (the icon and the event are not).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "src/moreapps/app_info.h"
#include "src/moreapps/app_state.h"

class InstallerAppInfo : public AppInfo {
public:
    // The stored form, fields in the order the tracker's save lists them.
    struct Stored {
        static constexpr const char* XML_NAME = "InstallerAppInfo";
        std::string PackageName;
        std::string AppName;
        std::string AppIconURL;
        std::optional<StoreInfo> Store;
        bool IsUpdated = false;
        AppState State = AppState::NotInstaled;
        int RewardCount = 0;
        std::string AppProtocol;

        template <class Self, class Visitor>
        static void VisitFields(Self& self, Visitor& v) {
            v.Field("PackageName", self.PackageName);
            v.Field("AppName", self.AppName);
            v.Field("AppIconURL", self.AppIconURL);
            v.Field("Store", self.Store);
            v.Field("IsUpdated", self.IsUpdated);
            v.Field("State", self.State);
            v.Field("RewardCount", self.RewardCount);
            v.Field("AppProtocol", self.AppProtocol);
        }
        bool operator==(const Stored&) const = default;
    };

    InstallerAppInfo() = default;
    InstallerAppInfo(std::string packageName, std::string appName, std::string appIconURL);
    InstallerAppInfo(std::string packageName, std::string appProtocol, std::string appName, std::string appIconURL,
                     int rewardCount, std::optional<StoreInfo> store);

    AppState State = AppState::NotInstaled;

    int RewardCount() const { return rewardCount; }
    void SetRewardCount(int value) { rewardCount = value; }
    const std::string& AppProtocol() const { return appProtocol; }
    void SetAppProtocol(std::string value) { appProtocol = std::move(value); }

    // Asks the device whether the app is installed now; the answer is kept in isInstalled.
    bool IsInstaled();
    bool isInstalled = false;

    Stored ToStored() const;

private:
    int rewardCount = 0;
    std::string appProtocol;
};
