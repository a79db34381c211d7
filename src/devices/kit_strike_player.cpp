#include "src/devices/kit_strike_player.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "src/input/audio_center.h"
#include "src/input/drums_gui_manager.h"
#include "src/core/tap.h"

bool KitStrikePlayer::Prepare() {
    engine::AudioSystem* system = engine::AudioSystem::Current();
    if (!system || !system->realtime()) {
        audio.store(nullptr, std::memory_order_release);
        return false;
    }
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (clips[static_cast<size_t>(pad)]) continue;
        clips[static_cast<size_t>(pad)] =
            engine::AudioClip::Load(std::string(AudioCenter::SOUNDS_FOLDER) + DrumsGUIManager::PAD_SOUNDS[static_cast<size_t>(pad)]);
    }
    audio.store(system, std::memory_order_release);
    return true;
}

void KitStrikePlayer::Lock() {
    while (busy.test_and_set(std::memory_order_acquire)) {
    }
}

void KitStrikePlayer::Configure(const MidiHitReader& rules, float drumsVolume, bool learning) {
    // Called every frame: the flag is taken only when something changed, so the MIDI thread is
    // almost never kept waiting by it. Only this thread writes these fields, so reading them here
    // without the flag is safe.
    if (reader.map == rules.map && reader.filter.velocityFloor == rules.filter.velocityFloor &&
        reader.filter.guardMs == rules.filter.guardMs && volume == drumsVolume && listening == learning) {
        return;
    }
    Lock();
    reader.map = rules.map;
    reader.filter.velocityFloor = rules.filter.velocityFloor;
    reader.filter.guardMs = rules.filter.guardMs;
    volume = drumsVolume;
    listening = learning;
    Unlock();
}

void KitStrikePlayer::Strike(MidiKitInput::Message& message) {
    engine::AudioSystem* system = audio.load(std::memory_order_acquire);
    if (!system) return;
    const int64_t frame = system->ClockFrame();
    Lock();
    if (listening) {
        Unlock();
        return;
    }
    const std::optional<Tap> tap = reader.Read(std::span<const std::uint8_t>(message.bytes.data(), message.size),
                                               engine::FramesToSeconds(frame), TapSource::Kit);
    const float gain = volume;
    Unlock();
    message.read = true;
    message.frame = frame;
    if (!tap) return;
    message.pad = tap->pad;
    message.velocity = tap->velocity;
    const engine::AudioClip* clip = clips[static_cast<size_t>(tap->pad)].get();
    if (!clip || !clip->data()) return;
    engine::StrikeStart start;
    start.samples = clip->data();
    start.frames = clip->samples();
    start.channels = clip->channels();
    start.gain = gain * tap->Level();
    start.frame = frame + system->blockFrames();
    message.sounded = system->renderer().PushStrike(start);
    if (message.sounded) sounded.fetch_add(1, std::memory_order_relaxed);
}
