// OrvaneApi: the own-entry request, its answer, and icon downloads.
#include "src/moreapps/orvane_api.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/uri.h"
#include "src/moreapps/app_installer.h"
#include "src/moreapps/catalogue_config.h"
#include "src/moreapps/icon_scaler.h"

using engine::Log;

const std::string& OrvaneApi::API_DOMAIN() { return CatalogueConfig::Get().apiDomain; }
const std::string& OrvaneApi::RESOURCES_DOMAIN() { return CatalogueConfig::Get().resourcesDomain; }
const std::string& OrvaneApi::PACKAGE_NAME() { return CatalogueConfig::Get().packageName; }

std::shared_ptr<engine::net::WebRequest> OrvaneApi::SendCatalogueRequest() {
    // The package name comes from our own configuration, but it is escaped all the same so it
    // cannot change the shape of the address.
    const std::string url =
        API_DOMAIN() + "/" + API_VERSION + "/games/" + engine::net::Uri::EscapeUriString(PACKAGE_NAME());
    return engine::net::WebRequest::Get(url, {{"Accept", "application/xml"}});
}

OrvaneApi* OrvaneApi::Instance() {
    if (OrvaneApi* existing = instance.Get()) return existing;
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    OrvaneApi* api = object->AddComponent<OrvaneApi>();
    instance = api;
    AnswerArrived();  // a client of its own: its first failure is said
    engine::DontDestroyOnLoad(object);
    if (UPDATE_ON_START) api->StartRoutine(api->AsyncUpdate());
    return api;
}

AppInstaller* OrvaneApi::Installer() {
    if (AppInstaller* kept = installer.Get()) return kept;
    AppInstaller* tracker = AppInstaller::Instance();
    tracker->gameObject()->SetParent(gameObject());
    installer = tracker;
    return tracker;
}

void OrvaneApi::UpdateApp() { StartRoutine(AsyncUpdate()); }

bool OrvaneApi::ReportUnanswered(const engine::net::WebRequest& request) {
    if (!request.isError()) {
        AnswerArrived();
        return false;
    }
    if (!unansweredReported) {
        unansweredReported = true;
        Log::Warning(Log::Cat("the apps catalogue cannot be reached: ", request.error()));
    }
    return true;
}

engine::Routine OrvaneApi::AsyncUpdate() {
    std::shared_ptr<engine::net::WebRequest> request = SendCatalogueRequest();
    if (request->failedAtOnce()) {
        Log::Info("No connection, loading cached");
        co_return;
    }
    double timer = 0.0;
    while (!request->isDone()) {
        timer += engine::Time::deltaTime;
        if (timer > TIME_OUT_LIMIT) {
            Log::Warning("Time out");
            request->Abort();
            co_return;
        }
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (!ReportUnanswered(*request)) ParseXML(request->text());
    request.reset();
    co_await engine::NextFrame{};
}

void OrvaneApi::ParseXML(std::string_view xmlString) {
    try {
        pugi::xml_document document;
        const pugi::xml_node response = OrvaneExtension::getResponseFromXml(document, xmlString);
        if (!response) {
            Log::Error("XML_PARSE");
            return;
        }
        std::optional<StoreInfo> store;
        if (const pugi::xml_node stores = response.child("Store")) store = OrvaneExtension::ChooseStore(stores);
        currentApp = std::make_shared<AppInfo>(OrvaneExtension::RequiredText(response, "PackageName"),
                                               OrvaneExtension::RequiredText(response, "AppName"),
                                               OrvaneExtension::RequiredText(response, "AppIcon"), std::move(store));
    } catch (const CatalogueParseError& error) {
        Log::Error(error.what());
    }
}

void OrvaneApi::LoadIcon(const std::shared_ptr<AppInfo>& app, int textureSize) {
    if (!app) return;
    if (textureSize < 1 || textureSize > MAX_ICON_SIZE) {
        Log::Warning(Log::Cat("icon size ", textureSize, " refused: 1 to ", MAX_ICON_SIZE, " pixels"));
        return;
    }
    StartRoutine(LoadIconTexture(app, textureSize));
}

engine::Routine OrvaneApi::LoadIconTexture(std::shared_ptr<AppInfo> app, int textureSize) {
    std::shared_ptr<engine::net::WebRequest> request =
        engine::net::WebRequest::Get(engine::net::Uri::JoinPath(RESOURCES_DOMAIN(), app->AppIconURL()));
    if (request->failedAtOnce()) co_return;
    while (!request->isDone()) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // An answer that is not a usable PNG (an error page, a broken file) leaves the app without
    // an icon; DecodePng has logged why.
    std::optional<engine::Image> image = DecodeIcon(request->bytes(), "icon of " + app->PackageName(), textureSize);
    request.reset();
    if (image) app->setIconTexture(std::move(*image));
    co_await engine::NextFrame{};
}

std::optional<engine::Image> OrvaneApi::DecodeIcon(std::span<const std::uint8_t> bytes, const std::string& what,
                                                   int textureSize) {
    // A source much larger than the texture it is scaled to adds nothing to what is drawn; its
    // pixels would only cost memory (a small file may announce 8192 x 8192).
    const int maxSide = std::min(MAX_ICON_SOURCE_SCALE * textureSize, engine::Image::MAX_SIDE);
    std::optional<engine::Image> image = engine::Image::DecodePng(bytes, what.c_str(), maxSide);
    if (image) IconScaler::ResizeBilinear(*image, textureSize, textureSize);
    return image;
}
