// SoundPool: the low-latency sample player. Samples are decoded up front by Load; Play starts one
// at the next audio block (PlayScheduled on a given frame) on a voice of its own, straight to the output past the mixer (the
// caller passes the volume it wants, 0..1). At most `maxStreams` voices of a pool sound at once;
// one more steals the oldest.
//
// Ids count from 1 in load order per pool, a failed load using up its id too, so pools given the
// same loads in the same order hand out the same ids. Game thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_state.h"

namespace engine::platform {

class SoundPool {
public:
    static constexpr int DEFAULT_MAX_STREAMS = 50;

    explicit SoundPool(int maxStreams = DEFAULT_MAX_STREAMS);
    SoundPool(const SoundPool&) = delete;
    SoundPool& operator=(const SoundPool&) = delete;
    ~SoundPool();

    // Decodes the sample at a resource path (with or without its extension).
    int Load(std::string_view path);
    // The voice is returned for measurements (its start frame); callers may ignore it.
    VoiceHandle Play(int soundId, float volume);
    // Starts on exactly DSP frame `frame` (the next block when that has passed).
    VoiceHandle PlayScheduled(int soundId, float volume, int64_t frame);
    // The frame a sound answering an input event that arrived at `eventFrame` starts on: one
    // block later. Events are stamped with the clock of the block playing when they arrive, and
    // the next block may already be on its way to the device, so one block is the least delay
    // every tap can be given; giving every tap the same delay keeps evenly played hits even.
    static int64_t TapFrame(int64_t eventFrame);
    // Forgets the sample; voices still sounding it play to their end, then its memory goes.
    void Unload(int soundId);

    bool IsLoaded(int soundId) const { return sounds_.count(soundId) != 0; }
    int maxStreams() const { return maxStreams_; }
    int playingVoices();

private:
    void Prune();

    int maxStreams_;
    int nextId_ = 1;
    std::map<int, std::shared_ptr<AudioClip>> sounds_;
    std::deque<VoiceHandle> voices_;  // oldest first
    uint64_t epoch_ = 0;              // the audio system the voices belong to
};

}  // namespace engine::platform
