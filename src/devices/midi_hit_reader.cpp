#include "src/devices/midi_hit_reader.h"

std::optional<int> MidiHitReader::NoteOnKey(std::span<const std::uint8_t> message) {
    if (message.size() < 3 || (message[0] & 0xF0) != 0x90) return std::nullopt;
    // Data bytes have their top bit clear; anything else is a broken message.
    if ((message[1] & 0x80) != 0 || (message[2] & 0x80) != 0 || message[2] == 0) return std::nullopt;
    return message[1];
}

std::optional<Tap> MidiHitReader::Read(std::span<const std::uint8_t> message, double moment, TapSource source) {
    const std::optional<int> key = NoteOnKey(message);
    if (!key) return std::nullopt;
    const int pad = map.PadOf(*key);
    const int velocity = message[2];
    if (!filter.Accept(pad, velocity, moment)) return std::nullopt;
    Tap tap;
    tap.pad = pad;
    tap.moment = moment;
    tap.source = source;
    tap.velocity = velocity;
    return tap;
}
