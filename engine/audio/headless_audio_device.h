// HeadlessAudioDevice: the deterministic null device. It has no thread: Advance moves the simulated
// time on and renders whole blocks on the caller's thread until the frames rendered have caught up
// with it, handing each block to `onBlock` (the recorder and the capture buffer). The audio system
// calls it at the frame's Draw step, after the updates, so the clock the game reads during a frame
// is the end of the frame before and the commands the frame sent start in its first new block.
// Before each block it waits for the streamed clips' rings to hold that block, so a run that
// streams its songs mixes the same samples every time.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_renderer.h"
#include "engine/audio/stream_worker.h"

namespace engine {

class HeadlessAudioDevice : public AudioDevice {
public:
    using BlockSink = std::function<void(const float* samples, int frames)>;

    HeadlessAudioDevice(AudioRenderer& renderer, BlockSink onBlock, StreamWorker* streams = nullptr);

    const char* Name() const override { return "headless null device"; }
    bool realtime() const override { return false; }
    bool Start(std::string&) override { return true; }
    void Stop() override {}
    void Advance(double realDelta) override;
    // The simulated time in frames; the rendered frames are at most one block ahead of it.
    int64_t ClockFrame() const override;
    int64_t OutputLatencyFrames() const override { return renderer_.blockFrames(); }

private:
    AudioRenderer& renderer_;
    BlockSink onBlock_;
    StreamWorker* streams_;
    std::vector<float> block_;
    double simulatedSeconds_ = 0.0;
};

}  // namespace engine
