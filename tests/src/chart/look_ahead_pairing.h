// The plain pairing search of the chart builder, kept as the reference the one-pass pairing is
// checked against: from each note-on, look at the events after it, in order, for the first
// note-off of the same key. Quadratic in the worst case.
#pragma once

#include <span>
#include <vector>

#include "engine/midi/midi_sequence.h"

inline std::vector<size_t> LookAheadPairing(std::span<const engine::midi::SequencedEvent> events) {
    std::vector<size_t> noteOns;
    for (size_t k = 0; k < events.size(); ++k) {
        const auto& on = events[k].event;
        if (!on.IsNoteOn()) continue;
        for (size_t j = k + 1; j < events.size(); ++j) {
            const auto& off = events[j].event;
            if (off.IsNoteOff() && off.data1 == on.data1) {
                noteOns.push_back(k);
                break;
            }
        }
    }
    return noteOns;
}
