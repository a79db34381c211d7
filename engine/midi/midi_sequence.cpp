#include "engine/midi/midi_sequence.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine::midi {

namespace {

// a x b / c truncated, for a x b that may not fit 64 bits; needs (c - 1) x b to fit.
std::uint64_t MulDiv(std::uint64_t a, std::uint64_t b, std::uint64_t c) { return (a / c) * b + ((a % c) * b) / c; }

std::int64_t SaturatingAdd(std::int64_t total, std::int64_t delta) {
    if (delta > std::numeric_limits<std::int64_t>::max() - total) return std::numeric_limits<std::int64_t>::max();
    return total + delta;
}

}  // namespace

std::int64_t MidiSequence::TicksToSamples(std::uint64_t ticks, std::uint32_t microsPerQuarter, std::uint16_t division,
                                          int sampleRate) {
    const auto rate = static_cast<std::uint64_t>(sampleRate);
    std::uint64_t samples = 0;
    if ((division & 0x8000) != 0) {
        // SMPTE: ticks per second = frames per second x ticks per frame; 29 stands for 29.97 (30000/1001).
        const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
        const std::uint64_t ticksPerFrame = division & 0xFF;
        if (framesPerSecond == 29) {
            samples = MulDiv(ticks * 1001, rate, 30000 * ticksPerFrame);
        } else {
            samples = MulDiv(ticks, rate, static_cast<std::uint64_t>(framesPerSecond) * ticksPerFrame);
        }
    } else {
        // ticks x 60 / (BPM x PPQ) x rate with BPM = 60e6 / microsPerQuarter, kept exact:
        // ticks x microsPerQuarter x rate / (1e6 x PPQ).
        samples = MulDiv(ticks * microsPerQuarter, rate, 1000000ull * division);
    }
    return samples > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(samples);
}

MidiSequence MidiSequence::Build(const MidiFile& file, int sampleRate) {
    assert(sampleRate > 0 && sampleRate <= 1000000 && "The output sample rate must be between 1 and 1,000,000.");
    MidiSequence sequence;
    sequence.sampleRate = sampleRate;
    std::size_t total = 0;
    for (const MidiTrack& track : file.tracks) total += track.size();
    sequence.events.reserve(total);
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        for (const MidiEvent& event : file.tracks[t])
            sequence.events.push_back(SequencedEvent{0, event.tick, t, event});
    }
    // Tracks were appended in order, so a stable sort by tick keeps track order, then in-track order.
    std::stable_sort(sequence.events.begin(), sequence.events.end(),
                     [](const SequencedEvent& a, const SequencedEvent& b) { return a.tick < b.tick; });

    std::uint32_t microsPerQuarter = DEFAULT_MICROS_PER_QUARTER;
    std::uint64_t previousTick = 0;
    std::int64_t samples = 0;
    for (SequencedEvent& item : sequence.events) {
        if (item.event.IsTempo()) microsPerQuarter = item.event.MicrosPerQuarter();
        samples = SaturatingAdd(samples,
                                TicksToSamples(item.tick - previousTick, microsPerQuarter, file.division, sampleRate));
        previousTick = item.tick;
        item.sampleTime = samples;
        if (item.event.kind == MidiEventKind::NoteOn && item.event.data2 == 0) item.event.kind = MidiEventKind::NoteOff;
    }
    return sequence;
}

std::optional<MidiSequence> MidiSequence::Read(std::span<const std::uint8_t> bytes, int sampleRate, MidiError& error) {
    std::optional<MidiFile> file = MidiFile::Parse(bytes, error);
    if (!file) return std::nullopt;
    return Build(*file, sampleRate);
}

}  // namespace engine::midi
