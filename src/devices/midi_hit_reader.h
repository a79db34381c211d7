// MidiHitReader: turns the bytes of one MIDI message into a pad hit. A note-on of any channel with
// a velocity above 0 is a strike; its note goes through the drum map and the hit filter. Every
// other message (note-offs, controllers such as the hi-hat pedal, clock, sysex) plays nothing.
// Live kits and --input-midi files both come through here, so they map alike.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "src/devices/gm_drum_map.h"
#include "src/devices/hit_filter.h"
#include "src/core/tap.h"

class MidiHitReader {
public:
    GmDrumMap map;
    HitFilter filter;

    // The note of a note-on message (status 0x9n, velocity above 0), or nothing.
    static std::optional<int> NoteOnKey(std::span<const std::uint8_t> message);
    // The tap a message makes at `moment` (audio clock), or nothing when it plays no pad.
    std::optional<Tap> Read(std::span<const std::uint8_t> message, double moment, TapSource source);
};
