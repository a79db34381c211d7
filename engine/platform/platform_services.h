// PlatformServices: where the game finds the device services: advertising, game services and
// analytics. Configure() builds the desktop ones from the command line (--ads, --offline);
// anything asked for before that gets the default desktop service. Tests install their own.
// Tick() advances every service once per frame (PlatformServicesSubsystem does it at step 1).
#pragma once

#include <memory>

#include "engine/core/engine_context.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/analytics_service.h"
#include "engine/platform/game_services.h"

namespace engine {
class Options;
}

namespace engine::platform {

class PlatformServices {
public:
    // Adds --ads=ready|loading|off and --offline to the command line.
    static void DefineOptions(Options& options);
    // Replaces the services with desktop ones set up from the options; their files live in the
    // preferences store's directory.
    static void Configure(const Options& options);

    static AdsService& Ads();
    static GameServices& Games();
    static AnalyticsService& Analytics();

    static void InstallAds(std::unique_ptr<AdsService> service);
    static void InstallGames(std::unique_ptr<GameServices> service);
    static void InstallAnalytics(std::unique_ptr<AnalyticsService> service);

    // The installed service when it is of type T, else null (the overlays use it).
    template <class T>
    static T* AdsAs() {
        return dynamic_cast<T*>(ads.get());
    }
    template <class T>
    static T* GamesAs() {
        return dynamic_cast<T*>(games.get());
    }

    static void Tick(double realDelta);
    // Forgets every service (shutdown, tests).
    static void Reset();

private:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::unique_ptr<AdsService> ads;
        std::unique_ptr<GameServices> games;
        std::unique_ptr<AnalyticsService> analytics;
    };
    static inline std::unique_ptr<AdsService>& ads = Context<State>().ads;
    static inline std::unique_ptr<GameServices>& games = Context<State>().games;
    static inline std::unique_ptr<AnalyticsService>& analytics = Context<State>().analytics;
};

}  // namespace engine::platform
