// The events of all tracks of a MIDI file merged into one time-ordered sequence, each with its
// absolute time in whole samples at a chosen output rate.
//
// Order: by tick; events of one tick keep the order of their tracks, then their order in the track.
// Time: 120 beats per minute until a tempo event says otherwise. Charts were authored against a
// converter that rounds every gap between neighbouring events down to whole samples on its own,
//   ticks x 60 / (BPM x ticks per quarter) x rate,
// and adds the rounded gaps up, so this does the same; the gap ending at a tempo event is already
// measured at the new tempo.
// Kinds: a note-on of velocity 0 is reported as a note-off, on any channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/midi/midi_error.h"
#include "engine/midi/midi_file.h"

namespace engine::midi {

struct SequencedEvent {
    std::int64_t sampleTime = 0;  // absolute, in samples at the sequence's rate
    std::uint64_t tick = 0;       // absolute, in ticks
    std::size_t track = 0;        // index of the track the event came from
    MidiEvent event;
};

class MidiSequence {
public:
    // `sampleRate` must be between 1 and 1,000,000.
    static MidiSequence Build(const MidiFile& file, int sampleRate);
    // Parses the bytes of one file and builds its sequence; nothing and an error when the file is malformed.
    static std::optional<MidiSequence> Read(std::span<const std::uint8_t> bytes, int sampleRate, MidiError& error);

    const std::vector<SequencedEvent>& Events() const { return events; }
    int SampleRate() const { return sampleRate; }
    // Seconds of a sample count of this sequence.
    double Seconds(std::int64_t sampleTime) const { return static_cast<double>(sampleTime) / sampleRate; }

    // Whole samples for `ticks` at a tempo of `microsPerQuarter` (or, for SMPTE divisions, at the
    // division's fixed tick rate), truncated. Exact integer arithmetic.
    static std::int64_t TicksToSamples(std::uint64_t ticks, std::uint32_t microsPerQuarter, std::uint16_t division,
                                       int sampleRate);

private:
    std::vector<SequencedEvent> events;
    int sampleRate = 48000;
};

}  // namespace engine::midi
