#include "engine/audio/headless_audio_device.h"

#include <cmath>

namespace engine {

HeadlessAudioDevice::HeadlessAudioDevice(AudioRenderer& renderer, BlockSink onBlock, StreamWorker* streams)
    : renderer_(renderer),
      onBlock_(std::move(onBlock)),
      streams_(streams),
      block_(static_cast<size_t>(renderer.blockFrames()) * OUTPUT_CHANNELS) {}

int64_t HeadlessAudioDevice::ClockFrame() const { return std::llround(simulatedSeconds_ * SAMPLE_RATE); }

void HeadlessAudioDevice::Advance(double realDelta) {
    if (realDelta > 0.0) simulatedSeconds_ += realDelta;
    const int64_t target = ClockFrame();
    while (renderer_.renderedFrames() < target) {
        if (streams_) streams_->WaitReady(renderer_.blockFrames());
        renderer_.RenderBlock(block_.data());
        if (onBlock_) onBlock_(block_.data(), renderer_.blockFrames());
    }
}

}  // namespace engine
