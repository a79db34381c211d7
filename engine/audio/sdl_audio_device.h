// SdlAudioDevice: the sound card through SDL, 48 kHz stereo float. SDL's callback may ask for any
// number of frames; the device renders whole blocks of its own size and hands them out, so the
// DSP clock still advances one block at a time.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_renderer.h"
#include "engine/audio/block_clock.h"
#include "engine/audio/sample_ring.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(AudioRenderer& renderer, SampleRing* tap) : renderer_(renderer), tap_(tap) {}
    ~SdlAudioDevice() override { Stop(); }

    const char* Name() const override { return "SDL audio device"; }
    bool realtime() const override { return true; }
    bool Start(std::string& error) override;
    void Stop() override;
    int64_t ClockFrame() const override { return clock_.Frame(renderer_.blockFrames(), SAMPLE_RATE); }
    // The driver's own buffer (SDL may give another size than asked) waits in front of each block.
    int64_t OutputLatencyFrames() const override { return latencyFrames_; }

private:
    static void Callback(void* user, Uint8* stream, int length);
    void Fill(float* out, int frames);

    AudioRenderer& renderer_;
    SampleRing* tap_;
    std::vector<float> block_;
    int blockRead_ = 0;  // frames of block_ already handed to SDL
    BlockClock clock_;
    SDL_AudioDeviceID device_ = 0;
    int64_t latencyFrames_ = 0;
};

}  // namespace engine
