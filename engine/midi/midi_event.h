// One event of a Standard MIDI File track: its kind, its channel and data bytes, and its
// absolute position in ticks. Meta and system-exclusive events keep their bytes in `payload`.
// Plain data; the file parser fills it, the file writer serialises it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::midi {

enum class MidiEventKind : std::uint8_t {
    NoteOff,
    NoteOn,
    PolyPressure,
    ControlChange,
    ProgramChange,
    ChannelPressure,
    PitchBend,
    SysEx,
    Meta,
};

// Meta event types the engine and the content generator use.
inline constexpr std::uint8_t META_TRACK_NAME = 0x03;
inline constexpr std::uint8_t META_MARKER = 0x06;
inline constexpr std::uint8_t META_END_OF_TRACK = 0x2F;
inline constexpr std::uint8_t META_TEMPO = 0x51;
inline constexpr std::uint8_t META_TIME_SIGNATURE = 0x58;

// The tempo every file starts with until its first tempo event: 120 beats per minute.
inline constexpr std::uint32_t DEFAULT_MICROS_PER_QUARTER = 500000;

struct MidiEvent {
    std::uint64_t tick = 0;  // absolute position in its track
    MidiEventKind kind = MidiEventKind::Meta;
    std::uint8_t channel = 0;           // 0 to 15 for channel events
    std::uint8_t data1 = 0;             // key, controller, program...; the meta type for meta events
    std::uint8_t data2 = 0;             // velocity, controller value...; pitch bend: data1 LSB, data2 MSB
    std::uint8_t sysExStatus = 0xF0;    // 0xF0 or 0xF7 for system-exclusive events
    std::vector<std::uint8_t> payload;  // bytes of meta and system-exclusive events

    bool IsNoteOn() const { return kind == MidiEventKind::NoteOn && data2 > 0; }
    // A note-on of velocity 0 ends a note exactly as a note-off does.
    bool IsNoteOff() const { return kind == MidiEventKind::NoteOff || (kind == MidiEventKind::NoteOn && data2 == 0); }
    bool IsMeta(std::uint8_t type) const { return kind == MidiEventKind::Meta && data1 == type; }
    bool IsTempo() const { return IsMeta(META_TEMPO) && payload.size() >= 3; }
    std::uint32_t MicrosPerQuarter() const {
        return (std::uint32_t{payload[0]} << 16) | (std::uint32_t{payload[1]} << 8) | payload[2];
    }

    static MidiEvent NoteOn(std::uint64_t tick, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity);
    static MidiEvent NoteOff(std::uint64_t tick, std::uint8_t channel, std::uint8_t key);
    static MidiEvent Control(std::uint64_t tick, std::uint8_t channel, std::uint8_t controller, std::uint8_t value);
    static MidiEvent Program(std::uint64_t tick, std::uint8_t channel, std::uint8_t program);
    // value is 0 to 16383; 8192 is the centre.
    static MidiEvent PitchBend(std::uint64_t tick, std::uint8_t channel, std::uint16_t value);
    static MidiEvent Tempo(std::uint64_t tick, std::uint32_t microsPerQuarter);
    static MidiEvent TextMeta(std::uint64_t tick, std::uint8_t type, std::string_view text);
    static MidiEvent TimeSignature(std::uint64_t tick, std::uint8_t numerator, std::uint8_t denominatorPower);
    static MidiEvent EndOfTrack(std::uint64_t tick);
};

}  // namespace engine::midi
