// AppInstaller: the update routine, the catalogue's promoted list, install states and the save.
#include "src/moreapps/app_installer.h"

#include <algorithm>
#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/link_service.h"
#include "src/moreapps/orvane_api.h"
#include "src/persistence/serialization_extensions.h"

using engine::Log;

namespace {

// A decimal integer, blanks around it allowed; nothing for anything else or out of range.
std::optional<int> ParseDecimal(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

AppInstaller* AppInstaller::Instance() {
    if (AppInstaller* existing = instance.Get()) return existing;
    AppInstaller* tracker = engine::GameObject::Create(OBJECT_NAME)->AddComponent<AppInstaller>();
    instance = tracker;
    return tracker;
}

// --- callbacks ----------------------------------------------------------------------------------

AppInstaller::AppInstallCallback AppInstaller::OnAppInstall() const {
    if (onAppInstall) return onAppInstall;
    Log::Warning("OnAppInstall action is null");
    return [](InstallerAppInfo& app) { Log::Info("App " + app.AppName() + "has been installed"); };
}

AppInstaller::ReadyCallback AppInstaller::OnInstallerReady() const {
    if (onInstallerReady) return onInstallerReady;
    Log::Warning("OnInstallerReady action is null");
    return [] { Log::Info("Installer Ready"); };
}

AppInstaller::ErrorCallback AppInstaller::OnError() const {
    if (onError) return onError;
    Log::Warning("OnError action is null");
    return [](Errors error) { Log::Info(Log::Cat("Error code: ", ErrorName(error))); };
}

// --- the list -----------------------------------------------------------------------------------

const AppInstaller::AppList& AppInstaller::Apps() const {
    static const AppList none;
    if (!isReady) {
        Log::Info("Installer not ready");
        return none;
    }
    return apps;
}

std::shared_ptr<InstallerAppInfo> AppInstaller::FindApp(std::string_view packageName) const {
    for (const auto& app : apps) {
        if (app->PackageName() == packageName) return app;
    }
    return nullptr;
}

std::shared_ptr<InstallerAppInfo> AppInstaller::InList(std::string_view packageName) const {
    for (const auto& app : appList) {
        if (app->PackageName() == packageName) return app;
    }
    return nullptr;
}

AppInstaller::AppList AppInstaller::AppsIn(AppState state) const {
    AppList found;
    for (const auto& app : Apps()) {
        if (app->State == state) found.push_back(app);
    }
    return found;
}

void AppInstaller::RebuildIndex() {
    apps.clear();
    for (const auto& app : appList) {
        if (!FindApp(app->PackageName())) apps.push_back(app);
    }
}

// --- updating -----------------------------------------------------------------------------------

void AppInstaller::Start() {
    appList.clear();
    apps.clear();
    checkAllPreparedApps();
    UpdateAsync(ResponseFormat::XML);
}

void AppInstaller::UpdateAsync(ResponseFormat format) {
    if (inProgress) return;
    isReady = false;
    inProgress = true;
    // Every listed app, not only the index's: the second entry of a package listed twice would
    // otherwise stay marked from its parse and outlive every later update.
    for (const auto& app : appList) app->SetIsUpdated(false);
    StartRoutine(AsyncUpdate(format));
}

engine::Routine AppInstaller::AsyncUpdate(ResponseFormat) {
    std::shared_ptr<engine::net::WebRequest> request = OrvaneApi::SendCatalogueRequest();
    unanswered = request->failedAtOnce();
    if (request->failedAtOnce()) {
        Log::Info("No connection, loading cached");
    } else {
        double timer = 0.0;
        while (!request->isDone()) {
            timer += engine::Time::deltaTime;
            if (timer > OrvaneApi::TIME_OUT_LIMIT) {
                isReady = true;
                inProgress = false;
                OnError()(Errors::TIME_OUT);
                OnInstallerReady()();
                request->Abort();
                co_return;
            }
            co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
        unanswered = OrvaneApi::ReportUnanswered(*request);
        if (!unanswered) ParseXML(request->text());
        std::erase_if(appList, [](const auto& app) { return !app->IsUpdated() && app->State != AppState::Installed; });
    }
    RebuildIndex();
    isReady = true;
    inProgress = false;
    SaveToPrefs();
    OnInstallerReady()();
    request.reset();
    co_await engine::NextFrame{};
}

void AppInstaller::ParseXML(std::string_view xmlString) {
    try {
        pugi::xml_document document;
        const pugi::xml_node response = getResponseFromXml(document, xmlString);
        const pugi::xml_node promoted = response.child("Promoted");
        if (!response || !promoted) {
            OnError()(Errors::XML_PARSE);
            return;
        }
        size_t taken = 0;
        for (const pugi::xml_node entry : promoted.children()) {
            if (entry.type() != pugi::node_element) continue;
            if (taken == MAX_PROMOTED_APPS) {
                Log::Warning(Log::Cat("catalogue: more than ", MAX_PROMOTED_APPS, " promoted apps, the rest are left out"));
                break;
            }
            // One broken entry is left out with a warning; the apps after it are still listed.
            try {
                if (ParseEntry(entry)) ++taken;
            } catch (const CatalogueParseError& error) {
                Log::Warning(Log::Cat("catalogue: a promoted app is left out: ", error.what()));
            }
        }
    } catch (const CatalogueParseError& error) {
        OnError()(Errors::XML_PARSE);
        Log::Error(error.what());
    }
}

bool AppInstaller::ParseEntry(const pugi::xml_node& entry) {
    const pugi::xml_node stores = entry.child("Store");
    if (!stores) throw CatalogueParseError("a promoted app has no Store");
    std::optional<StoreInfo> store = ChooseStore(stores);
    if (!store) return false;
    std::optional<int> reward = entry.child("RewardCount") ? ParseDecimal(RequiredText(entry, "RewardCount")) : std::nullopt;
    if (!reward) Log::Warning("Cannot parse RewardCount to integer");
    auto app = std::make_shared<InstallerAppInfo>(RequiredText(entry, "PackageName"), RequiredText(entry, "AppProtocol"),
                                                  RequiredText(entry, "AppName"), RequiredText(entry, "AppIcon"),
                                                  reward.value_or(0), std::move(store));
    if (auto previous = FindApp(app->PackageName())) {
        app->State = previous->State;
        std::erase(apps, previous);
    }
    appList.push_back(app);
    app->SetIsUpdated(true);
    return true;
}

void AppInstaller::SaveToPrefs() {
    std::vector<InstallerAppInfo::Stored> stored;
    stored.reserve(appList.size());
    for (const auto& app : appList) stored.push_back(app->ToStored());
    SerializationExtensions::SaveToPreferences(stored, PREFS_KEY);
}

// --- install states -----------------------------------------------------------------------------

bool AppInstaller::checkStatus(const InstallerAppInfo& app) {
    if (app.State == AppState::Installed) return false;
    auto listed = InList(app.PackageName());
    if (!listed || !listed->IsInstaled()) return false;
    listed->State = AppState::Installed;
    OnAppInstall()(*listed);
    SaveToPrefs();
    return true;
}

void AppInstaller::checkAllPreparedApps() {
    const AppList prepared = appList;  // checkStatus may save; the list itself does not change
    for (const auto& app : prepared) {
        if (app->State == AppState::Prepared) checkStatus(*app);
    }
}

void AppInstaller::OpenStorePage(const InstallerAppInfo& app) {
    const std::string url = app.Store() ? app.Store()->StoreUrl() : std::string();
    if (!engine::platform::LinkService::Open(url)) Log::Warning("The store page of " + app.PackageName() + " was not opened");
}

void AppInstaller::InstallApp(const InstallerAppInfo& app) {
    auto entry = FindApp(app.PackageName());
    if (!entry) return;
    switch (entry->State) {
        case AppState::NotInstaled:
            if (auto listed = InList(app.PackageName())) listed->State = AppState::Prepared;
            SaveToPrefs();
            OpenStorePage(app);
            break;
        case AppState::Prepared:
            if (!checkStatus(app)) OpenStorePage(app);
            break;
        case AppState::Installed: OnError()(Errors::ALREDY_INSTALLED); break;
        case AppState::Collected: break;
    }
}

int AppInstaller::ClaimReward(InstallerAppInfo& app) {
    if (app.State != AppState::Installed) {
        Log::Warning("App was not installed or collected already");
        return 0;
    }
    app.State = AppState::Collected;
    SaveToPrefs();
    return app.RewardCount();
}

// --- icons --------------------------------------------------------------------------------------

bool AppInstaller::IconsReady() {
    if (isReady) return true;
    OnError()(Errors::NOT_READY);
    Log::Warning("Installer not ready");
    return false;
}

void AppInstaller::LoadAllIconTexturesAsync(int textureSize) { LoadIconsTexturesAsync(apps, textureSize); }

void AppInstaller::LoadIconsTexturesAsync(const AppList& list, int textureSize) {
    if (!IconsReady()) return;
    for (const auto& app : list) OrvaneApi::Instance()->LoadIcon(app, textureSize);
}

void AppInstaller::LoadIconTextureAsync(const std::shared_ptr<InstallerAppInfo>& app, int textureSize) {
    if (!IconsReady()) return;
    OrvaneApi::Instance()->LoadIcon(app, textureSize);
}
