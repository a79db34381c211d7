#include "engine/platform/platform_services.h"

#include "engine/core/options.h"
#include "engine/core/log.h"
#include "engine/platform/json_lines_analytics.h"
#include "engine/platform/local_profile_services.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/resources/preferences.h"

namespace engine::platform {

namespace {

std::filesystem::path DataDirectory() {
    const auto& dir = Preferences::Directory();
    return dir.empty() ? DefaultDataDirectory() : dir;
}

}  // namespace

void PlatformServices::DefineOptions(Options& options) {
    options.Define("ads", true, "ready|loading|off",
                   "sponsor breaks: loaded at once (ready, the default), never loaded, or no service",
                   Options::OneOf({"ready", "loading", "off"}));
    options.Define("offline", false, "", "the game services cannot be reached: sign-in and reports fail");
}

void PlatformServices::Configure(const Options& options) {
    SponsorBreakAds::Availability availability = SponsorBreakAds::Availability::Ready;
    const std::string adsText = options.Get("ads", "ready");
    if (!SponsorBreakAds::ParseAvailability(adsText, availability)) {
        Log::Warning(Log::Cat("--ads=", adsText, " is not ready, loading or off; using ready"));
    }
    ads = std::make_unique<SponsorBreakAds>(availability);
    games = std::make_unique<LocalProfileServices>(options.Has("offline"));
    analytics = std::make_unique<JsonLinesAnalytics>(DataDirectory() / JsonLinesAnalytics::FILE_NAME);
}

AdsService& PlatformServices::Ads() {
    if (!ads) ads = std::make_unique<SponsorBreakAds>();
    return *ads;
}

GameServices& PlatformServices::Games() {
    if (!games) games = std::make_unique<LocalProfileServices>();
    return *games;
}

AnalyticsService& PlatformServices::Analytics() {
    if (!analytics) analytics = std::make_unique<JsonLinesAnalytics>(DataDirectory() / JsonLinesAnalytics::FILE_NAME);
    return *analytics;
}

void PlatformServices::InstallAds(std::unique_ptr<AdsService> service) { ads = std::move(service); }
void PlatformServices::InstallGames(std::unique_ptr<GameServices> service) { games = std::move(service); }
void PlatformServices::InstallAnalytics(std::unique_ptr<AnalyticsService> service) { analytics = std::move(service); }

void PlatformServices::Tick(double realDelta) {
    if (ads) ads->Tick(realDelta);
    if (games) games->Tick(realDelta);
}

void PlatformServices::Reset() {
    ads.reset();
    games.reset();
    analytics.reset();
}

}  // namespace engine::platform
