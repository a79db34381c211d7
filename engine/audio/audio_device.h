// AudioDevice: what pulls blocks out of the renderer. Real-time devices (SDL, the silent null
// device) render on their own thread as the hardware clock runs; the headless device renders on
// the game thread as simulated time passes, so a test run is exactly repeatable.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    virtual bool realtime() const = 0;
    // Starts rendering; false with `error` set when the device cannot run.
    virtual bool Start(std::string& error) = 0;
    // Stops rendering; once it returns no thread touches the renderer any more.
    virtual void Stop() = 0;
    // Headless devices render the blocks that `realDelta` more seconds call for.
    virtual void Advance(double realDelta) { (void)realDelta; }
    // The DSP frame the device is at now, between block boundaries where it can tell: input events
    // are stamped with it so tap latency can be measured in frames.
    virtual int64_t ClockFrame() const = 0;
    // Frames between the DSP clock (what has been rendered) and what the listener hears now: the
    // blocks the device holds queued ahead of its output plus any delay its driver reports. A
    // device that plays each block as it is rendered still hands it over one block late.
    virtual int64_t OutputLatencyFrames() const = 0;
};

}  // namespace engine
