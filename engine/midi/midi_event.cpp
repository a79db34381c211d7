/*
 * Builds single events that are ready to be put in a track. The channel factories go through
 * ChannelEvent, which masks their values into range, and the others through MetaEvent, which keeps
 * the type in data1 and the bytes in payload. Ticks are stored as given.
 */
#include "engine/midi/midi_event.h"

namespace engine::midi {

namespace {

MidiEvent ChannelEvent(std::uint64_t tick, MidiEventKind kind, std::uint8_t channel, std::uint8_t data1,
                       std::uint8_t data2) {
    MidiEvent event;
    event.tick = tick;
    event.kind = kind;
    // The masks wrap instead of clamping: channel 16 becomes 0, and a velocity of 128 becomes 0,
    // which IsNoteOff reads as the end of a note.
    event.channel = channel & 0x0F;
    event.data1 = data1 & 0x7F;
    event.data2 = data2 & 0x7F;
    return event;
}

MidiEvent MetaEvent(std::uint64_t tick, std::uint8_t type, std::vector<std::uint8_t> payload) {
    MidiEvent event;
    event.tick = tick;
    event.kind = MidiEventKind::Meta;
    event.data1 = type;
    event.payload = std::move(payload);
    return event;
}

}  // namespace

MidiEvent MidiEvent::NoteOn(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity) {
    return ChannelEvent(tick, MidiEventKind::NoteOn, channel, key, velocity);
}

MidiEvent MidiEvent::NoteOff(std::uint64_t tick, std::uint8_t channel, std::uint8_t key) {
    return ChannelEvent(tick, MidiEventKind::NoteOff, channel, key, 0);
}

MidiEvent MidiEvent::Control(std::uint64_t tick, std::uint8_t channel, std::uint8_t controller, std::uint8_t value) {
    return ChannelEvent(tick, MidiEventKind::ControlChange, channel, controller, value);
}

MidiEvent MidiEvent::Program(std::uint64_t tick, std::uint8_t channel, std::uint8_t program) {
    return ChannelEvent(tick, MidiEventKind::ProgramChange, channel, program, 0);
}

MidiEvent MidiEvent::PitchBend(std::uint64_t tick, std::uint8_t channel, std::uint16_t value) {
    // Clamped first because the mask in ChannelEvent would wrap: 16384 >> 7 is 128, which masks to
    // 0. The centre, 8192, splits into data1 0 and data2 64.
    if (value > 16383) value = 16383;
    return ChannelEvent(tick, MidiEventKind::PitchBend, channel, static_cast<std::uint8_t>(value & 0x7F),
                        static_cast<std::uint8_t>(value >> 7));
}

MidiEvent MidiEvent::Tempo(std::uint64_t tick, std::uint32_t microsPerQuarter) {
    // Three bytes, highest first, as MicrosPerQuarter reads them back: 500000 is stored as 07 A1
    // 20. Bits above the 24th are dropped.
    return MetaEvent(tick, META_TEMPO,
                     {static_cast<std::uint8_t>(microsPerQuarter >> 16),
                      static_cast<std::uint8_t>(microsPerQuarter >> 8), static_cast<std::uint8_t>(microsPerQuarter)});
}

MidiEvent MidiEvent::TextMeta(std::uint64_t tick, std::uint8_t type, std::string_view text) {
    return MetaEvent(tick, type, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The denominator is given as a power of two, so 6/8 is passed as 6 and 3.
MidiEvent MidiEvent::TimeSignature(std::uint64_t tick, std::uint8_t numerator, std::uint8_t denominatorPower) {
    // 24 MIDI clocks per metronome click and 8 thirty-second notes per quarter: the usual values.
    return MetaEvent(tick, META_TIME_SIGNATURE, {numerator, denominatorPower, 24, 8});
}

MidiEvent MidiEvent::EndOfTrack(std::uint64_t tick) { return MetaEvent(tick, META_END_OF_TRACK, {}); }

}  // namespace engine::midi
