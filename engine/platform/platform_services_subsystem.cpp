#include "engine/platform/platform_services_subsystem.h"

#include "engine/platform/platform_overlay.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/store_notice.h"

namespace engine::platform {

bool PlatformServicesSubsystem::Init(const Options& options, bool headless) {
    (void)headless;
    PlatformServices::Configure(options);
    return true;
}

void PlatformServicesSubsystem::AdvanceTime(double realDelta) {
    PlatformServices::Tick(realDelta);
    PlatformOverlay::Sync();
    StoreNotice::Sync();
}

void PlatformServicesSubsystem::Shutdown() { PlatformServices::Reset(); }

}  // namespace engine::platform
