#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/core/audio_clock.h"
#include "engine/core/frame_loop.h"
#include "engine/core/options.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/audio/realtime_null_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/run_status.h"

namespace engine {

void AudioSystem::DefineOptions(Options& options) {
    options.Define("audio-buffer", true, "FRAMES", "audio block size in frames (default 256)",
                   Options::WholeNumber(MIN_BLOCK_FRAMES, MAX_BLOCK_FRAMES));
}

bool AudioSystem::Init(const Options& options, bool headless) {
    Config config;
    config.device = headless ? DeviceKind::Headless : DeviceKind::RealTime;
    const long long block = options.GetInt("audio-buffer", DEFAULT_BLOCK_FRAMES);
    if (block < MIN_BLOCK_FRAMES || block > MAX_BLOCK_FRAMES) {
        Log::Warning(Log::Cat("audio: --audio-buffer ", options.Get("audio-buffer"), " is not a block size from ",
                              MIN_BLOCK_FRAMES, " to ", MAX_BLOCK_FRAMES, " frames; using ", DEFAULT_BLOCK_FRAMES));
    } else {
        config.blockFrames = static_cast<int>(block);
    }
    if (options.Has("record")) config.record = options.Get("record");
    return Start(config);
}

bool AudioSystem::Start(const Config& config) {
    if (current_) {
        Log::Error("audio: a second audio system cannot start while one is running");
        return false;
    }
    renderer_ = std::make_unique<AudioRenderer>(config.blockFrames, config.limiter);
    streams_ = std::make_unique<StreamWorker>();
    voices_ = std::make_unique<VoiceTable>(*renderer_, streams_.get());
    if (!config.record.empty()) {
        std::string error;
        if (!recorder_.Open(config.record, error)) {
            RunStatus::Fail(Log::Cat("audio: cannot record to ", config.record.string(), ": ", error));
        }
    }
    capturing_ = config.capture;
    capture_.clear();
    captureStart_ = delivered_ = 0;
    pendingSeconds_ = 0.0;
    if (!OpenDevice(config)) {
        recorder_.Close();
        tap_.reset();
        voices_.reset();
        streams_.reset();
        renderer_.reset();
        return false;
    }
    epoch_ = ++epochs_;
    current_ = this;
    AudioClock::source = [] { return current_ ? current_->ClockFrame() : 0; };
    SendMixerGains(true);
    Log::Info(Log::Cat("audio: ", device_->Name(), ", ", SAMPLE_RATE, " Hz stereo, blocks of ",
                       renderer_->blockFrames(), " frames"));
    return true;
}

bool AudioSystem::OpenDevice(const Config& config) {
    std::string error;
    if (config.device == DeviceKind::Headless) {
        device_ = std::make_unique<HeadlessAudioDevice>(
            *renderer_, [this](const float* samples, int frames) { Deliver(samples, frames); }, streams_.get());
        return device_->Start(error);
    }
    // Real-time devices hand their blocks to the game thread through a ring, only when someone
    // listens.
    if (recorder_.isOpen() || capturing_) {
        tap_ = std::make_unique<SampleRing>(static_cast<size_t>(TAP_SECONDS * SAMPLE_RATE * OUTPUT_CHANNELS));
        drain_.resize(static_cast<size_t>(MAX_BLOCK_FRAMES) * OUTPUT_CHANNELS);
    }
    if (config.useSdl) {
        device_ = std::make_unique<SdlAudioDevice>(*renderer_, tap_.get());
        if (device_->Start(error)) return true;
        Log::Warning(Log::Cat("audio: no sound device could be opened (", error,
                              "); the game runs on a silent real-time audio clock"));
    }
    device_ = std::make_unique<RealtimeNullDevice>(*renderer_, tap_.get());
    if (device_->Start(error)) return true;
    Log::Error(Log::Cat("audio: the silent real-time device could not start: ", error));
    device_.reset();
    return false;
}

void AudioSystem::Shutdown() {
    if (!renderer_) return;
    if (current_ == this) {
        current_ = nullptr;
        AudioClock::source = nullptr;
    }
    device_->Stop();  // no thread reads the renderer or a clip after this
    DrainTap();
    if (tap_ && tap_->lostSamples() > 0) {
        Log::Warning(Log::Cat("audio: the recording lost ", tap_->lostSamples() / OUTPUT_CHANNELS,
                              " frames while the game stalled"));
    }
    if (recorder_.framesLost() > 0)
        RunStatus::Fail(Log::Cat("audio: the recording is incomplete: ", recorder_.framesLost(), " frames not written"));
    recorder_.Close();
    device_.reset();
    tap_.reset();
    voices_.reset();
    streams_.reset();
    renderer_.reset();
}

AudioSystem& AudioSystem::StartHeadless(int blockFrames) {
    Config config;
    config.blockFrames = blockFrames;
    config.capture = true;
    return StartHeadless(config);
}

AudioSystem& AudioSystem::StartHeadless(const Config& config) {
    StopHeadless();
    AudioMixer::Main().Reset();
    auto system = std::make_unique<AudioSystem>();
    AudioSystem& ref = *system;
    [[maybe_unused]] const bool started = ref.Start(config);
    FrameLoop::AddSubsystem(std::move(system));
    return ref;
}

void AudioSystem::StopHeadless() {
    if (!current_) return;
    if (!FrameLoop::RemoveSubsystem(current_)) current_->Shutdown();
}

void AudioSystem::AdvanceTime(double realDelta) {
    if (!renderer_) return;
    AudioMixer::Main().Advance(realDelta);
    if (!device_->realtime()) {
        // The headless device renders the frame's time only at Draw, after the game has run:
        // during the frame the DSP clock still reads the audio rendered up to the end of the last
        // frame, as with a sound card that plays on while the game updates.
        if (realDelta > 0.0) pendingSeconds_ += realDelta;
        return;
    }
    DrainTap();
    voices_->Collect();
}

void AudioSystem::Draw() {
    if (!renderer_) return;
    AudioSource::SyncAll();
    SendMixerGains(false);
    if (device_->realtime()) return;
    // Everything the frame's input and updates queued starts at the first block rendered here.
    const double seconds = pendingSeconds_;
    pendingSeconds_ = 0.0;
    device_->Advance(seconds);
    voices_->Collect();  // what the frame's blocks let go of is freed before the next update
}

void AudioSystem::SendMixerGains(bool force) {
    const AudioMixer& mixer = AudioMixer::Main();
    for (MixBus bus : {MixBus::Master, MixBus::Music, MixBus::Effects, MixBus::Drums}) {
        const float gain = mixer.BusGain(bus);
        float& sent = sentGain_[static_cast<size_t>(bus)];
        if (!force && gain == sent) continue;
        AudioCommand command;
        command.type = AudioCommandType::SetBusGain;
        command.bus = bus;
        command.value = gain;
        if (renderer_->Push(command) != 0) sent = gain;
    }
}

void AudioSystem::Deliver(const float* samples, int frames) {
    if (capturing_) capture_.insert(capture_.end(), samples, samples + static_cast<size_t>(frames) * OUTPUT_CHANNELS);
    recorder_.Write(samples, frames);
    delivered_ += frames;
}

void AudioSystem::DrainTap() {
    if (!tap_) return;
    for (;;) {
        const size_t got = tap_->Read(drain_.data(), drain_.size());
        if (got == 0) break;
        Deliver(drain_.data(), static_cast<int>(got / OUTPUT_CHANNELS));
    }
}

float AudioSystem::CapturedSample(int64_t frame, int channel) const {
    const int64_t index = (frame - captureStart_) * OUTPUT_CHANNELS + channel;
    if (index < 0 || index >= static_cast<int64_t>(capture_.size())) return 0.0f;
    return capture_[static_cast<size_t>(index)];
}

void AudioSystem::ClearCapture() {
    capture_.clear();
    captureStart_ = delivered_;
}

}  // namespace engine
