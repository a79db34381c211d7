// RealtimeNullDevice: a silent device with a real-time clock, for machines where no sound device
// can be opened. Its thread renders one block per block period and throws the sound away (past
// the recorder tap), so the DSP clock, scheduling and the game's timing work exactly as with a
// sound card.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_renderer.h"
#include "engine/audio/block_clock.h"
#include "engine/audio/sample_ring.h"

namespace engine {

class RealtimeNullDevice : public AudioDevice {
public:
    RealtimeNullDevice(AudioRenderer& renderer, SampleRing* tap) : renderer_(renderer), tap_(tap) {}
    ~RealtimeNullDevice() override { Stop(); }

    const char* Name() const override { return "silent real-time device"; }
    bool realtime() const override { return true; }
    bool Start(std::string& error) override;
    void Stop() override;
    int64_t ClockFrame() const override { return clock_.Frame(renderer_.blockFrames(), SAMPLE_RATE); }
    int64_t OutputLatencyFrames() const override { return renderer_.blockFrames(); }

private:
    void Run();

    AudioRenderer& renderer_;
    SampleRing* tap_;
    std::vector<float> block_;
    BlockClock clock_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace engine
