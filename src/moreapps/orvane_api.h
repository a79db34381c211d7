// OrvaneApi: the client of the maker's catalogue service, one per run. Created by the first
// visit of the more-apps screen, it asks for this game's own catalogue entry once, carries the
// installed-apps tracker under its object, and downloads icons on request, each scaled once on
// arrival to the square size asked for. Its object survives scene changes, so the catalogue is
// fetched once per run; nothing is kept from an earlier run.
//
// Requests run on engine/net and are polled by routines once per frame; the 60 s limit of a
// catalogue request is counted from frame durations.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/engine_context.h"
#include "engine/core/ref.h"
#include "engine/net/web_request.h"
#include "engine/render/image.h"
#include "src/moreapps/app_info.h"
#include "src/moreapps/orvane_extension.h"

class AppInstaller;

class OrvaneApi : public engine::Component {
    static inline bool unansweredReported = false;

public:
    static constexpr const char* API_VERSION = "v2";
    static constexpr double TIME_OUT_LIMIT = 60.0;
    static constexpr bool UPDATE_ON_START = true;
    static constexpr const char* OBJECT_NAME = "OrvaneApi";
    // Largest icon side a caller may ask for.
    static constexpr int MAX_ICON_SIZE = 1024;
    // An icon file may be at most this many times the asked size a side.
    static constexpr int MAX_ICON_SOURCE_SCALE = 4;

    // A catalogue request that got no answer (refused, no route, timed out): said once per run of
    // failures, however many requests met it, and not read as a document. True when it failed.
    static bool ReportUnanswered(const engine::net::WebRequest& request);
    // The next failure is said again (an answer came through).
    static void AnswerArrived() { unansweredReported = false; }

    // Configuration (config/catalogue.xml, --catalogue).
    static const std::string& API_DOMAIN();
    static const std::string& RESOURCES_DOMAIN();
    static const std::string& PACKAGE_NAME();

    // The catalogue request the client and the tracker both send.
    static std::shared_ptr<engine::net::WebRequest> SendCatalogueRequest();

    static OrvaneApi* Instance();
    AppInstaller* Installer();
    // This game's own entry after a successful answer; null before.
    const std::shared_ptr<AppInfo>& CurrentApp() const { return currentApp; }

    void UpdateApp();
    // The icon arrives through app->OnIconWasLoaded.
    void LoadIcon(const std::shared_ptr<AppInfo>& app, int textureSize);
    void ParseXML(std::string_view xmlString);
    // An icon's PNG decoded and scaled to textureSize square; nothing (and a warning naming
    // `what`) when it is not a readable PNG or larger than MAX_ICON_SOURCE_SCALE x textureSize.
    static std::optional<engine::Image> DecodeIcon(std::span<const std::uint8_t> bytes, const std::string& what,
                                                   int textureSize);

private:
    engine::Routine AsyncUpdate();
    engine::Routine LoadIconTexture(std::shared_ptr<AppInfo> app, int textureSize);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        engine::Ref<OrvaneApi> instance;
    };
    static inline engine::Ref<OrvaneApi>& instance = engine::Context<State>().instance;
    engine::Ref<AppInstaller> installer;
    std::shared_ptr<AppInfo> currentApp;
};
