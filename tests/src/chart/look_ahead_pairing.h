// The obvious, slow way to pair notes, kept only to check the one-pass pairing against: every
// note-on scans forward through the rest of the chart until a note-off of its key turns up.
// Quadratic in the worst case.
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
