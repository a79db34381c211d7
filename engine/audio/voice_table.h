// VoiceTable: the game thread's side of the voices. It hands out voice slots (one held for life
// by each audio source, the others lent to one-shots and sample pools), sends their commands,
// answers state queries — predicting the answer while a command is still on its way, reading the
// audio thread's published state once it has been applied — and keeps every clip a voice may
// still read alive until the audio thread has let go of it. Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_command.h"
#include "engine/audio/audio_renderer.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/stream_worker.h"
#include "engine/audio/voice_state.h"

namespace engine {

struct VoiceStart {
    std::shared_ptr<AudioClip> clip;
    int64_t frame = AudioCommand::NEXT_BLOCK;  // DSP frame to start on
    int64_t position = 0;                      // clip frame, or AudioCommand::KEEP_POSITION
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    MixBus bus = MixBus::Direct;
};

class VoiceTable {
public:
    // Streamed clips get their streams from `streams`; without one they play as silence.
    explicit VoiceTable(AudioRenderer& renderer, StreamWorker* streams = nullptr)
        : renderer_(renderer), streams_(streams) {}

    // A slot held until ReleaseSlot (an audio source's own voice); -1 when every slot is taken.
    int AcquireSlot();
    // Stops the slot's voice and returns the slot once the audio thread has applied that.
    void ReleaseSlot(int slot);

    // Starts a new sound on a held slot; earlier handles on the slot go stale.
    VoiceHandle Start(int slot, VoiceStart start);
    // Starts a sound on a free lent slot; restarts `reuse` in place when it is still current;
    // steals the oldest lent voice when none is free. Invalid handle when nothing could start.
    VoiceHandle StartTransient(VoiceStart start, VoiceHandle reuse = {});

    void Stop(VoiceHandle voice);
    void Pause(VoiceHandle voice);
    void Resume(VoiceHandle voice);
    void Seek(VoiceHandle voice, int64_t position);
    void SetVolume(VoiceHandle voice, float volume);
    void SetMute(VoiceHandle voice, bool mute);
    void SetLoop(VoiceHandle voice, bool loop);
    void SetBus(VoiceHandle voice, MixBus bus);

    // Stale handles read as Idle / 0 / -1.
    VoicePhase Phase(VoiceHandle voice) const;
    int64_t Position(VoiceHandle voice) const;
    int64_t StartedFrame(VoiceHandle voice) const;
    bool IsCurrent(VoiceHandle voice) const;

    // Frees the clips and lent slots the audio thread is done with. Call once per frame.
    void Collect();
    size_t retiringClips() const { return retiring_.size(); }
    int lentVoices() const;

private:
    struct Slot {
        uint32_t generation = 0;
        bool held = false;  // by an audio source
        bool lent = false;  // to a one-shot or a pool voice that has not been collected
        bool releasing = false;
        uint64_t lastSequence = 0;      // last command sent to the slot
        uint64_t phaseSequence = 0;     // last command that changed the phase
        uint64_t positionSequence = 0;  // last command that moved the playhead
        VoicePhase predictedPhase = VoicePhase::Idle;
        int64_t predictedPosition = 0;
        uint64_t startOrder = 0;
        std::shared_ptr<AudioClip> clip;  // what the voice reads; kept until it cannot any more
        std::shared_ptr<AudioStream> stream;  // a streamed clip's ring, likewise
    };
    struct Retired {
        std::shared_ptr<AudioClip> clip;
        std::shared_ptr<AudioStream> stream;
        uint64_t sequence;  // freed once the audio thread has applied this command
    };

    Slot* Find(VoiceHandle voice);
    const Slot* Find(VoiceHandle voice) const;
    uint64_t Send(int slot, AudioCommand command);
    VoiceHandle StartOn(int slot, VoiceStart start);
    int FreeLentSlot();
    int OldestLentSlot() const;
    std::shared_ptr<AudioStream> OpenStream(const AudioClip& clip, int64_t position);
    void RetireStream(Slot& slot, uint64_t sequence);
    static void DropStream(Slot& slot);
    static void CloseStream(AudioStream& stream);
    bool CaughtUp(const Slot& slot) const { return slot.lastSequence <= renderer_.appliedSequence(); }

    AudioRenderer& renderer_;
    StreamWorker* streams_;
    std::array<Slot, MAX_VOICES> slots_{};
    std::vector<Retired> retiring_;
    uint64_t starts_ = 0;
    bool queueFullReported_ = false;
};

}  // namespace engine
