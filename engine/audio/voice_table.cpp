#include "engine/audio/voice_table.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

int VoiceTable::AcquireSlot() {
    for (int i = 0; i < GAME_VOICES; ++i) {
        Slot& slot = slots_[static_cast<size_t>(i)];
        if (slot.held || slot.lent || slot.releasing) continue;
        slot.held = true;
        ++slot.generation;
        slot.predictedPhase = VoicePhase::Idle;
        slot.predictedPosition = 0;
        return i;
    }
    Log::Error("audio: every voice is taken; an audio source gets none and stays silent");
    return -1;
}

void VoiceTable::ReleaseSlot(int index) {
    if (index < 0 || index >= MAX_VOICES) return;
    Slot& slot = slots_[static_cast<size_t>(index)];
    if (!slot.held) return;
    AudioCommand command;
    command.type = AudioCommandType::Release;
    command.generation = slot.generation;
    slot.held = false;
    slot.releasing = true;
    // When the release cannot be sent the voice may go on reading the clip, so the slot and its
    // clip are kept for good rather than freed under it.
    if (Send(index, command) == 0) slot.lastSequence = UINT64_MAX;
    slot.predictedPhase = VoicePhase::Idle;
    slot.phaseSequence = slot.lastSequence;
    ++slot.generation;
}

uint64_t VoiceTable::Send(int index, AudioCommand command) {
    command.slot = index;
    const uint64_t sequence = renderer_.Push(command);
    if (sequence == 0) {
        if (!queueFullReported_) Log::Error("audio: the command queue is full; commands are being dropped");
        queueFullReported_ = true;
        return 0;
    }
    queueFullReported_ = false;
    slots_[static_cast<size_t>(index)].lastSequence = sequence;
    return sequence;
}

std::shared_ptr<AudioStream> VoiceTable::OpenStream(const AudioClip& clip, int64_t position) {
    if (!streams_) return nullptr;
    return streams_->Open(clip.streamFile(), clip.samples(), clip.channels(), position);
}

void VoiceTable::RetireStream(Slot& slot, uint64_t sequence) {
    if (slot.stream) retiring_.push_back({nullptr, std::move(slot.stream), sequence});
    slot.stream.reset();
}

// A stream that played silence for more than a moment tells of a disk or a decoder that fell
// behind; a few frames missed right after a seek are the normal price of moving a playing song.
void VoiceTable::CloseStream(AudioStream& stream) {
    constexpr uint64_t NOTICEABLE_FRAMES = SAMPLE_RATE / 10;
    if (stream.missedFrames() > NOTICEABLE_FRAMES) {
        Log::Warning(Log::Cat("audio: a streamed clip played ", stream.missedFrames() * 1000 / SAMPLE_RATE,
                              " ms of silence where its file had not been decoded in time"));
    }
    stream.Close();
}

void VoiceTable::DropStream(Slot& slot) {
    if (slot.stream) CloseStream(*slot.stream);
    slot.stream.reset();
}

VoiceHandle VoiceTable::StartOn(int index, VoiceStart start) {
    Slot& slot = slots_[static_cast<size_t>(index)];
    if (!start.clip || start.clip->samples() == 0) return {};
    const VoiceHandle previous{index, slot.generation};
    const int64_t keptPosition = Position(previous);
    // A voice that keeps its playhead on the same streamed clip reads on from its own stream;
    // any other start of a streamed clip gets a stream that begins where the voice will.
    std::shared_ptr<AudioStream> stream;
    if (start.clip->streamed()) {
        const bool keeps = start.position == AudioCommand::KEEP_POSITION && slot.clip == start.clip;
        if (keeps && slot.stream && IsActivePhase(Phase(previous))) {
            stream = slot.stream;
        } else {
            const int64_t from = start.position != AudioCommand::KEEP_POSITION ? start.position
                                 : keeps                                       ? keptPosition
                                                                               : 0;
            stream = OpenStream(*start.clip, std::clamp<int64_t>(from, 0, start.clip->samples()));
            if (!stream) return {};
        }
    }
    AudioCommand command;
    command.type = AudioCommandType::Start;
    command.generation = slot.generation + 1;
    command.samples = start.clip->data();
    command.stream = stream.get();
    command.frames = start.clip->samples();
    command.channels = start.clip->channels();
    command.frame = start.frame;
    command.position = start.position;
    command.value = start.volume;
    command.mute = start.mute;
    command.loop = start.loop;
    command.bus = start.bus;
    const uint64_t sequence = Send(index, command);
    if (sequence == 0) return {};
    ++slot.generation;
    if (slot.clip != start.clip) {
        // The voice may read the old clip until this command reaches it.
        if (slot.clip) retiring_.push_back({std::move(slot.clip), nullptr, sequence});
        slot.clip = std::move(start.clip);
    }
    if (slot.stream != stream) {
        RetireStream(slot, sequence);
        slot.stream = std::move(stream);
    }
    slot.phaseSequence = slot.positionSequence = sequence;
    slot.predictedPhase = VoicePhase::Scheduled;
    slot.predictedPosition = start.position == AudioCommand::KEEP_POSITION ? keptPosition : start.position;
    slot.startOrder = ++starts_;
    return {index, slot.generation};
}

VoiceHandle VoiceTable::Start(int index, VoiceStart start) {
    if (index < 0 || index >= MAX_VOICES || !slots_[static_cast<size_t>(index)].held) return {};
    return StartOn(index, std::move(start));
}

VoiceHandle VoiceTable::StartTransient(VoiceStart start, VoiceHandle reuse) {
    int index = IsCurrent(reuse) && slots_[static_cast<size_t>(reuse.slot)].lent ? reuse.slot : FreeLentSlot();
    if (index < 0) {
        Collect();
        index = FreeLentSlot();
    }
    if (index < 0) index = OldestLentSlot();
    if (index < 0) return {};
    VoiceHandle handle = StartOn(index, std::move(start));
    if (handle.valid()) slots_[static_cast<size_t>(index)].lent = true;
    return handle;
}

int VoiceTable::FreeLentSlot() {
    for (int i = 0; i < GAME_VOICES; ++i) {
        const Slot& slot = slots_[static_cast<size_t>(i)];
        if (!slot.held && !slot.lent && !slot.releasing) return i;
    }
    return -1;
}

int VoiceTable::OldestLentSlot() const {
    int oldest = -1;
    for (int i = 0; i < MAX_VOICES; ++i) {
        const Slot& slot = slots_[static_cast<size_t>(i)];
        if (slot.lent && (oldest < 0 || slot.startOrder < slots_[static_cast<size_t>(oldest)].startOrder)) oldest = i;
    }
    return oldest;
}

VoiceTable::Slot* VoiceTable::Find(VoiceHandle voice) {
    if (voice.slot < 0 || voice.slot >= MAX_VOICES) return nullptr;
    Slot& slot = slots_[static_cast<size_t>(voice.slot)];
    return slot.generation == voice.generation && !slot.releasing ? &slot : nullptr;
}

const VoiceTable::Slot* VoiceTable::Find(VoiceHandle voice) const { return const_cast<VoiceTable*>(this)->Find(voice); }

bool VoiceTable::IsCurrent(VoiceHandle voice) const { return Find(voice) != nullptr; }

void VoiceTable::Stop(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot) return;
    AudioCommand command;
    command.type = AudioCommandType::Stop;
    command.generation = voice.generation;
    const uint64_t sequence = Send(voice.slot, command);
    if (sequence == 0) return;
    slot->phaseSequence = slot->positionSequence = sequence;
    slot->predictedPhase = VoicePhase::Idle;
    slot->predictedPosition = 0;
}

void VoiceTable::Pause(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot) return;
    const VoicePhase now = Phase(voice);
    if (now != VoicePhase::Playing && now != VoicePhase::Scheduled) return;
    AudioCommand command;
    command.type = AudioCommandType::Pause;
    command.generation = voice.generation;
    const uint64_t sequence = Send(voice.slot, command);
    if (sequence == 0) return;
    slot->phaseSequence = sequence;
    slot->predictedPhase = VoicePhase::Paused;
}

void VoiceTable::Resume(VoiceHandle voice) {
    Slot* slot = Find(voice);
    if (!slot || Phase(voice) != VoicePhase::Paused) return;
    AudioCommand command;
    command.type = AudioCommandType::Resume;
    command.generation = voice.generation;
    const uint64_t sequence = Send(voice.slot, command);
    if (sequence == 0) return;
    slot->phaseSequence = sequence;
    slot->predictedPhase = VoicePhase::Playing;
}

void VoiceTable::Seek(VoiceHandle voice, int64_t position) {
    Slot* slot = Find(voice);
    if (!slot) return;
    AudioCommand command;
    command.type = AudioCommandType::Seek;
    command.generation = voice.generation;
    command.position = position;
    std::shared_ptr<AudioStream> stream;
    if (slot->clip && slot->clip->streamed()) {
        stream = OpenStream(*slot->clip, std::clamp<int64_t>(position, 0, slot->clip->samples()));
        command.stream = stream.get();
    }
    const uint64_t sequence = Send(voice.slot, command);
    if (sequence == 0) {
        if (stream) stream->Close();
        return;
    }
    if (stream) {
        RetireStream(*slot, sequence);
        slot->stream = std::move(stream);
    }
    slot->positionSequence = sequence;
    slot->predictedPosition = position;
}

void VoiceTable::SetVolume(VoiceHandle voice, float volume) {
    if (!Find(voice)) return;
    AudioCommand command;
    command.type = AudioCommandType::SetVolume;
    command.generation = voice.generation;
    command.value = volume;
    Send(voice.slot, command);
}

void VoiceTable::SetMute(VoiceHandle voice, bool mute) {
    if (!Find(voice)) return;
    AudioCommand command;
    command.type = AudioCommandType::SetMute;
    command.generation = voice.generation;
    command.mute = mute;
    Send(voice.slot, command);
}

void VoiceTable::SetLoop(VoiceHandle voice, bool loop) {
    if (!Find(voice)) return;
    AudioCommand command;
    command.type = AudioCommandType::SetLoop;
    command.generation = voice.generation;
    command.loop = loop;
    Send(voice.slot, command);
}

void VoiceTable::SetBus(VoiceHandle voice, MixBus bus) {
    if (!Find(voice)) return;
    AudioCommand command;
    command.type = AudioCommandType::SetBus;
    command.generation = voice.generation;
    command.bus = bus;
    Send(voice.slot, command);
}

VoicePhase VoiceTable::Phase(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    if (!slot) return VoicePhase::Idle;
    if (slot->phaseSequence > renderer_.appliedSequence()) return slot->predictedPhase;
    const VoiceState& state = renderer_.state(voice.slot);
    if (state.generation.load(std::memory_order_relaxed) != voice.generation) return slot->predictedPhase;
    return state.phase.load(std::memory_order_relaxed);
}

int64_t VoiceTable::Position(VoiceHandle voice) const {
    const Slot* slot = Find(voice);
    if (!slot) return 0;
    if (slot->positionSequence > renderer_.appliedSequence()) return slot->predictedPosition;
    const VoiceState& state = renderer_.state(voice.slot);
    if (state.generation.load(std::memory_order_relaxed) != voice.generation) return slot->predictedPosition;
    return state.position.load(std::memory_order_relaxed);
}

int64_t VoiceTable::StartedFrame(VoiceHandle voice) const {
    if (voice.slot < 0 || voice.slot >= MAX_VOICES) return -1;
    const VoiceState& state = renderer_.state(voice.slot);
    // Readable after the slot moved on too, as long as the audio thread has not restarted it.
    if (state.generation.load(std::memory_order_relaxed) != voice.generation) return -1;
    return state.startedFrame.load(std::memory_order_relaxed);
}

void VoiceTable::Collect() {
    const uint64_t applied = renderer_.appliedSequence();
    std::erase_if(retiring_, [applied](const Retired& r) {
        if (r.sequence > applied) return false;
        if (r.stream) CloseStream(*r.stream);
        return true;
    });
    for (int i = 0; i < MAX_VOICES; ++i) {
        Slot& slot = slots_[static_cast<size_t>(i)];
        if (!(slot.lent || slot.releasing) || !CaughtUp(slot)) continue;
        if (slot.releasing) {
            slot.releasing = false;
            slot.clip.reset();
            DropStream(slot);
            continue;
        }
        const VoicePhase phase = renderer_.state(i).phase.load(std::memory_order_relaxed);
        if (IsActivePhase(phase)) continue;
        slot.lent = false;
        slot.clip.reset();
        DropStream(slot);
        ++slot.generation;  // its handles go stale
    }
}

int VoiceTable::lentVoices() const {
    int n = 0;
    for (const Slot& slot : slots_) n += slot.lent;
    return n;
}

}  // namespace engine
