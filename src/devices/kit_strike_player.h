// KitStrikePlayer: a live kit's strikes answered on the MIDI thread they arrive on. Each note-on
// is read there (note map, velocity floor, double-trigger guard), stamped with the audio clock's
// frame of that moment, and its pad's sample is sent straight to the audio thread to start a
// fixed delay later (one block, the least that every strike can be given), at a level set by its
// velocity. So the sound follows the stick at one constant latency, whatever the game's frame is
// doing; the game thread later judges the same strike at the same frame and plays nothing more.
//
// The pads' samples are loaded once and kept for the whole run, so the audio thread never reads
// a freed one. The settings reach the MIDI thread under a spin flag held for a copy only.
#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "src/chart/chart_limits.h"
#include "src/devices/midi_hit_reader.h"
#include "src/devices/midi_kit_input.h"

namespace engine {
class AudioClip;
class AudioSystem;
}  // namespace engine

class KitStrikePlayer {
public:

    // Game thread. Loads the pad samples when they are not loaded yet and takes the audio system
    // the strikes go to; false when there is no real-time audio to play them on.
    bool Prepare();
    // Game thread: the reading rules, the drums volume and whether a learn page listens (then
    // nothing sounds).
    void Configure(const MidiHitReader& rules, float drumsVolume, bool learning);

    // MIDI thread: reads the message, sounds it and records what it did in it.
    void Strike(MidiKitInput::Message& message);

    int strikes() const { return sounded.load(std::memory_order_relaxed); }

private:
    void Lock();
    void Unlock() { busy.clear(std::memory_order_release); }

    std::array<std::shared_ptr<engine::AudioClip>, PAD_COUNT> clips;
    std::atomic<engine::AudioSystem*> audio{nullptr};
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    MidiHitReader reader;  // under `busy`
    float volume = 1.0f;   // under `busy`
    bool listening = false;
    std::atomic<int> sounded{0};
};
