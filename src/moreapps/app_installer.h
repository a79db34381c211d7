// AppInstaller: the maker's promoted apps with an install state each. It fetches the catalogue
// once, on its first frame, keeps the promoted list in catalogue order, tells the more-apps
// screen through its callbacks when the list is ready or something failed, and follows an app
// from its store page being opened to its being seen installed and its reward claimed. The whole
// list is written to the preferences store under "AppInstaller" after every update and state
// change; nothing reads it back, so every run starts from an empty list.
//
// One instance, created by Instance() on an object of its own that the catalogue client then
// takes under its object (so it survives scene changes with it).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/ref.h"
#include "src/moreapps/installer_app_info.h"
#include "src/moreapps/orvane_extension.h"

class AppInstaller : public OrvaneExtension {
public:
    static constexpr const char* OBJECT_NAME = "AppInstaller";
    static constexpr const char* PREFS_KEY = "AppInstaller";
    // More promoted apps than a carousel can sensibly show are left out.
    static constexpr size_t MAX_PROMOTED_APPS = 100;

    using AppInstallCallback = std::function<void(InstallerAppInfo&)>;
    using ReadyCallback = std::function<void()>;
    using ErrorCallback = std::function<void(Errors)>;
    using AppList = std::vector<std::shared_ptr<InstallerAppInfo>>;

    static AppInstaller* Instance();

    // The callbacks; when none is set the getters warn and hand out a handler that only logs.
    AppInstallCallback OnAppInstall() const;
    void SetOnAppInstall(AppInstallCallback callback) { onAppInstall = std::move(callback); }
    ReadyCallback OnInstallerReady() const;
    // The last update got no answer at all (refused, no connection): the list is what was stored.
    bool Unanswered() const { return unanswered; }
    void SetOnInstallerReady(ReadyCallback callback) { onInstallerReady = std::move(callback); }
    ErrorCallback OnError() const;
    void SetOnError(ErrorCallback callback) { onError = std::move(callback); }

    // The tracked apps, one per package identifier (the first listed wins), in catalogue order;
    // empty (and a log line) before the first update has finished.
    const AppList& Apps() const;
    // The entry of that package in Apps(), or null.
    std::shared_ptr<InstallerAppInfo> FindApp(std::string_view packageName) const;
    const AppList& appListForTests() const { return appList; }

    AppList InstalledApps() const { return AppsIn(AppState::Installed); }
    AppList PreparedApps() const { return AppsIn(AppState::Prepared); }
    AppList NotInstalledApps() const { return AppsIn(AppState::NotInstaled); }
    AppList CollectedApps() const { return AppsIn(AppState::Collected); }

    void UpdateAsync(ResponseFormat format) override;
    void InstallApp(const InstallerAppInfo& app);
    int ClaimReward(InstallerAppInfo& app);
    void LoadAllIconTexturesAsync(int textureSize);
    void LoadIconsTexturesAsync(const AppList& list, int textureSize);
    void LoadIconTextureAsync(const std::shared_ptr<InstallerAppInfo>& app, int textureSize);

    void ParseXML(std::string_view xmlString) override;
    void SaveToPrefs() override;

    bool checkStatus(const InstallerAppInfo& app);
    void checkAllPreparedApps();

protected:
    void Start() override;
    engine::Routine AsyncUpdate(ResponseFormat format) override;

private:
    AppList AppsIn(AppState state) const;
    // Adds one promoted entry to the list; false when it has no usable store. Throws
    // CatalogueParseError when a field it needs is missing.
    bool ParseEntry(const pugi::xml_node& entry);
    void RebuildIndex();
    std::shared_ptr<InstallerAppInfo> InList(std::string_view packageName) const;
    void OpenStorePage(const InstallerAppInfo& app);
    bool IconsReady();

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Ref<AppInstaller> instance;
    };
    static inline engine::Ref<AppInstaller>& instance = engine::Context<State>().instance;
    AppInstallCallback onAppInstall;
    ReadyCallback onInstallerReady;
    bool unanswered = false;
    ErrorCallback onError;
    AppList appList;
    AppList apps;
};
