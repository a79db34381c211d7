// PlatformServicesSubsystem: starts the device services from the command line and advances them
// at step 1 of every frame, so their answers reach the game at the start of a later frame.
#pragma once

#include "engine/core/subsystem.h"

namespace engine::platform {

class PlatformServicesSubsystem : public Subsystem {
public:
    const char* Name() const override { return "platform services"; }
    bool Init(const Options& options, bool headless) override;
    void AdvanceTime(double realDelta) override;
    void Shutdown() override;
};

}  // namespace engine::platform
