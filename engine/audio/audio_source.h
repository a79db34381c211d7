// AudioSource: a component that plays clips through the mixer.
//
// Fields (read when a sound starts and again at the end of every frame, so a change made at any
// point of a frame reaches the playing sound within one block): clip, volume (0..1), mute (silent
// but still advancing), loop, outputAudioMixerGroup (null: straight to the output, past the
// mixer), playOnAwake.
//
// Timing: Play() starts at the next block; PlayScheduled(dspTime) starts on exactly the DSP frame
// round(dspTime × 48000), also in the middle of a block (a time already past starts at the next
// block). Both start from the source's cue: 0, or the time last set, or — after Pause() — the
// paused position, so a paused song can be resumed on a scheduled frame. Pause() holds the voice
// at the next block; UnPause() continues from that same frame at the next block (a start still
// pending when paused keeps its remaining wait). Stop() silences and rewinds, one-shots included.
// A clip assigned while a sound plays is used from the next start.
//
// Follow(leader) ties a source to another: from then on it starts, pauses, resumes, stops and seeks
// whenever the leader does, on the same DSP frame and at the same clip position, with its own clip,
// volume, mute and group (the parts of a song recorded apart, played as one).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/voice_state.h"
#include "engine/core/component.h"
#include "engine/core/engine_context.h"

namespace engine {

class AudioMixerGroup;
class VoiceTable;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    AudioSource();
    ~AudioSource() override;

    void Play();
    void PlayScheduled(double time);
    // Plays `clip` once on its own voice at volume × volumeScale, overlapping whatever plays.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();

    // True from a start (also one still waiting for its DSP frame) until it stops, pauses or ends;
    // one-shots count too.
    bool isPlaying() const;
    // Playhead of the clip in seconds (frames at 48 kHz for timeSamples).
    double time() const;
    void SetTime(double seconds);
    int64_t timeSamples() const;
    void SetTimeSamples(int64_t frames);

    // Ties this source to `leader` (null unties it); see above.
    void Follow(AudioSource* leader);
    AudioSource* leader() const { return leader_; }

    // Measurement hook: the DSP frame on which the latest Play/PlayScheduled sounded its first
    // frame; -1 until it has.
    int64_t startedFrame() const;
    VoiceHandle voice() const { return voice_; }

    // Sends every source's changed fields to its voices; the audio system calls it each frame.
    static void SyncAll();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceHandle voice;
        float volumeScale;
    };

    VoiceTable* Voices() const;  // null when no audio system runs or the slot is gone
    bool Attach();
    void StartVoice(int64_t frame);
    void Sync();
    void PruneOneShots();
    float VoiceVolume() const;
    MixBus Bus() const;

    uint64_t epoch_ = 0;  // the audio system the slot belongs to
    int slot_ = -1;
    VoiceHandle voice_;
    std::shared_ptr<AudioClip> voiceClip_;  // the clip the voice was started with
    std::vector<OneShot> oneShots_;
    int64_t cue_ = 0;  // where the next start begins; KEEP_POSITION while paused
    float sentVolume_ = 1.0f;
    bool sentMute_ = false;
    bool sentLoop_ = false;
    AudioMixerGroup* sentGroup_ = nullptr;
    size_t registryIndex_ = 0;
    AudioSource* leader_ = nullptr;
    std::vector<AudioSource*> followers_;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<AudioSource*> all_;
    };
    static inline std::vector<AudioSource*>& all_ = Context<State>().all_;
};

}  // namespace engine
