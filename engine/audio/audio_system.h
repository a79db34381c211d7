// AudioSystem: the audio half of the engine as a frame-loop subsystem. It owns the renderer (the
// mix), the game-side voice table, the device and the recorder, stamps input events with the DSP
// clock, and once per frame sends the audio sources' and the mixer's changes to the audio thread
// and frees what the audio thread has let go of.
//
// Devices: a windowed run opens SDL audio (48 kHz stereo float, --audio-buffer frames per block);
// when no device opens it warns once and keeps the clock running on a silent real-time device.
// A headless run uses the deterministic null device, with no thread at all. It keeps the order a
// sound card gives: AdvanceTime only notes the frame's simulated time, so while the frame's input,
// updates and late updates run the DSP clock reads the audio rendered up to the end of the last
// frame; Draw, once the sources' and the mixer's changes are sent, renders whole blocks until the
// frames rendered have caught up with simulated time. What the frame queued (a tap, a Play) thus
// starts at the first block of that rendering, at most one block after the clock the game read,
// and a PlayScheduled frame inside it is met exactly.
//
// Tests start one directly with StartHeadless() and read the rendered mix from capture().
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/subsystem.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_renderer.h"
#include "engine/audio/sample_ring.h"
#include "engine/audio/stream_worker.h"
#include "engine/audio/voice_table.h"
#include "engine/audio/wav_recorder.h"

namespace engine {

class AudioSystem : public Subsystem {
public:
    enum class DeviceKind { Headless, RealTime };
    struct Config {
        DeviceKind device = DeviceKind::Headless;
        int blockFrames = DEFAULT_BLOCK_FRAMES;
        std::filesystem::path record;  // empty: no recording
        bool capture = false;          // keep the whole mix in memory for capture()
        bool useSdl = true;            // real-time only: false goes straight to the silent device
        bool limiter = true;           // the output's safety limiter; off to measure the raw mix
    };

    // --audio-buffer.
    static void DefineOptions(Options& options);

    const char* Name() const override { return "audio"; }
    // Reads --audio-buffer and --record; headless runs get the deterministic null device.
    bool Init(const Options& options, bool headless) override;
    bool Start(const Config& config);
    // Step 1: the mixer's transitions advance and real-time blocks are drained into the recorder;
    // headless, the frame's simulated time is only noted.
    void AdvanceTime(double realDelta) override;
    // Step 7: the sources' and the mixer's changes go out; headless, the noted time is rendered.
    void Draw() override;
    void Shutdown() override;

    // The running audio system, or null.
    static AudioSystem* Current() { return current_; }
    // A headless audio system added to the frame loop, with a fresh mixer and capture on.
    static AudioSystem& StartHeadless(int blockFrames = DEFAULT_BLOCK_FRAMES);
    static AudioSystem& StartHeadless(const Config& config);
    // Removes (and shuts down) the current audio system, whoever started it.
    static void StopHeadless();

    // Changes each time an audio system starts, so sources and pools can tell their voice slots
    // belong to an earlier one.
    uint64_t epoch() const { return epoch_; }
    int blockFrames() const { return renderer_->blockFrames(); }
    int64_t renderedFrames() const { return renderer_->renderedFrames(); }
    int64_t ClockFrame() const { return device_->ClockFrame(); }
    // Seconds from the DSP clock to the sound as heard (see AudioDevice::OutputLatencyFrames).
    double outputLatency() const { return static_cast<double>(device_->OutputLatencyFrames()) / SAMPLE_RATE; }
    const char* deviceName() const { return device_->Name(); }
    bool realtime() const { return device_->realtime(); }
    VoiceTable& voices() { return *voices_; }
    StreamWorker& streams() { return *streams_; }
    AudioRenderer& renderer() { return *renderer_; }

    // The mix as rendered (interleaved stereo), starting at DSP frame captureStartFrame().
    const std::vector<float>& capture() const { return capture_; }
    int64_t captureStartFrame() const { return captureStart_; }
    // One captured sample by DSP frame; 0 outside what was captured.
    float CapturedSample(int64_t frame, int channel) const;
    void ClearCapture();

    static constexpr double TAP_SECONDS = 8.0;  // how far the game thread may fall behind the recorder

private:
    bool OpenDevice(const Config& config);
    void Deliver(const float* samples, int frames);
    void DrainTap();
    void SendMixerGains(bool force);
    void Housekeeping(double realDelta);

    std::unique_ptr<AudioRenderer> renderer_;
    std::unique_ptr<StreamWorker> streams_;  // decodes the streamed clips' voices ahead of the mix
    std::unique_ptr<VoiceTable> voices_;
    std::unique_ptr<SampleRing> tap_;
    std::unique_ptr<AudioDevice> device_;
    WavRecorder recorder_;
    std::vector<float> drain_;
    bool capturing_ = false;
    std::vector<float> capture_;
    int64_t captureStart_ = 0;
    int64_t delivered_ = 0;        // frames handed to the recorder and capture so far
    double pendingSeconds_ = 0.0;  // headless: simulated time noted in AdvanceTime, rendered at Draw
    std::array<float, MIX_BUS_COUNT> sentGain_{};
    uint64_t epoch_ = 0;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        AudioSystem* current_ = nullptr;
        uint64_t epochs_ = 0;
    };
    static inline AudioSystem*& current_ = Context<State>().current_;
    static inline uint64_t& epochs_ = Context<State>().epochs_;
};

}  // namespace engine
