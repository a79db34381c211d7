// Feeds arbitrary bytes to the MIDI reader: it must refuse what it cannot read, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/midi/midi_sequence.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::midi::MidiError error;
    const auto sequence = engine::midi::MidiSequence::Read(std::span<const std::uint8_t>(data, size), 48000, error);
    if (sequence) {
        // Times never run backwards.
        std::int64_t previous = 0;
        for (const auto& item : sequence->Events()) {
            if (item.sampleTime < previous) __builtin_trap();
            previous = item.sampleTime;
        }
    }
    return 0;
}
