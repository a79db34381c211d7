// Subsystem: a platform service that takes part in every frame (the window, the renderer, the
// audio device). The frame loop calls the hooks in its fixed order.
#pragma once

namespace engine {

class Options;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual const char* Name() const = 0;
    // Returns false when the service cannot start; the application then undoes what it started.
    virtual bool Init(const Options& options, bool headless) {
        (void)options;
        (void)headless;
        return true;
    }
    virtual void PollEvents() {}                                     // step 1, before time advances
    virtual void AdvanceTime(double realDelta) { (void)realDelta; }  // step 1, after time advances
    virtual void Draw() {}                                           // step 7
    virtual void Shutdown() {}
};

}  // namespace engine
