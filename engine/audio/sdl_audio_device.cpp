#include "engine/audio/sdl_audio_device.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/alsa_error_log.h"

namespace engine {

namespace {

// SDL chooses its audio driver when the audio subsystem starts, and with ALSA it also starts a
// device watcher that takes up to a tenth of a second to stop again: a failed open followed by a
// shutdown of the subsystem held the first frame up by that much. So the driver is chosen once per
// run and the subsystem stays up; devices open and close on it.
bool StartAudioSubsystem(std::string& error) {
    static std::string failure;
    static const bool started = [] {
        // Before SDL loads ALSA and probes the cards, so its complaints reach the log and not the terminal.
        AlsaErrorLog::Install();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        failure = SDL_GetError();
        return false;
    }();
    if (!started) error = failure;
    return started;
}

}  // namespace

bool SdlAudioDevice::Start(std::string& error) {
    if (!StartAudioSubsystem(error)) return false;
    block_.assign(static_cast<size_t>(renderer_.blockFrames()) * OUTPUT_CHANNELS, 0.0f);
    blockRead_ = renderer_.blockFrames();  // empty: the first callback renders a block
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = OUTPUT_CHANNELS;
    want.samples = static_cast<Uint16>(renderer_.blockFrames());
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants another format, and the mix stays
    // at 48 kHz whatever the card runs at.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = SDL_GetError();
        Stop();
        return false;
    }
    latencyFrames_ = std::max<int64_t>(have.samples, renderer_.blockFrames());
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // joins SDL's audio thread
        device_ = 0;
    }
}

void SdlAudioDevice::Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    self->Fill(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float) * OUTPUT_CHANNELS));
}

void SdlAudioDevice::Fill(float* out, int frames) {
    const int block = renderer_.blockFrames();
    while (frames > 0) {
        if (blockRead_ == block) {
            clock_.Mark(renderer_.renderedFrames() + block);
            renderer_.RenderBlock(block_.data());
            if (tap_) tap_->Write(block_.data(), block_.size());
            blockRead_ = 0;
        }
        const int n = std::min(frames, block - blockRead_);
        std::memcpy(out, block_.data() + static_cast<size_t>(blockRead_) * OUTPUT_CHANNELS,
                    static_cast<size_t>(n) * OUTPUT_CHANNELS * sizeof(float));
        out += static_cast<size_t>(n) * OUTPUT_CHANNELS;
        blockRead_ += n;
        frames -= n;
    }
}

}  // namespace engine
