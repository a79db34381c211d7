#include "tools/assetgen/chart_writer.h"

#include <algorithm>
#include <cmath>

#include "engine/midi/midi_file_writer.h"
#include "engine/midi/midi_sequence.h"

namespace assetgen {

using engine::midi::MidiEvent;
using engine::midi::MidiSequence;

namespace {

constexpr std::uint8_t DRUM_CHANNEL = 9;
constexpr double NOTE_SECONDS = 0.03;  // how long each chart note is held

struct PlannedEvent {
    std::int64_t target;  // sample the game should compute for the event
    bool on;
    int key;
};

}  // namespace

std::int64_t ChartWriter::BeatSample(const LevelDesign& design, double beat) {
    return std::llround(beat * design.MicrosPerQuarter() * (SAMPLE_RATE / 1e6));
}

engine::midi::MidiFile ChartWriter::Build(const ChartPlan& plan, const LevelDesign& design) {
    const std::uint32_t songTempo = design.MicrosPerQuarter();
    // The lead-in's four beats together last 1.5 s less than four of the song's.
    const auto leadInTempo = static_cast<std::uint32_t>((LEAD_IN_BEATS * static_cast<std::int64_t>(songTempo) -
                                                         static_cast<std::int64_t>(ChartLimits::FALL_AHEAD * 1e6)) /
                                                        LEAD_IN_BEATS);
    const std::uint64_t leadInTicks = static_cast<std::uint64_t>(LEAD_IN_BEATS) * PPQ;

    engine::midi::MidiFile file;
    file.format = 1;
    file.division = PPQ;
    engine::midi::MidiTrack tempo;
    tempo.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, design.song + " chart"));
    tempo.push_back(MidiEvent::Tempo(0, leadInTempo));
    tempo.push_back(MidiEvent::TimeSignature(0, 4, 2));
    // The marker ends the lead-in delta, so that delta is still measured at the lead-in tempo; the
    // song tempo that follows on the same tick governs everything after it.
    tempo.push_back(MidiEvent::TextMeta(leadInTicks, engine::midi::META_MARKER, "Beat 4"));
    tempo.push_back(MidiEvent::Tempo(leadInTicks, songTempo));
    file.tracks.push_back(std::move(tempo));

    std::vector<PlannedEvent> planned;
    const auto fallAhead = static_cast<std::int64_t>(ChartLimits::FALL_AHEAD * SAMPLE_RATE);
    const auto hold = static_cast<std::int64_t>(NOTE_SECONDS * SAMPLE_RATE);
    auto plan1 = [&](double beat, int key) {
        const std::int64_t on = BeatSample(design, beat) - fallAhead;
        planned.push_back({on, true, key});
        planned.push_back({on + hold, false, key});
    };
    for (const ChartNote& note : plan.notes) plan1(note.beat, PAD_KEYS[static_cast<std::size_t>(note.pad)]);
    for (double beat : plan.markerBeats) plan1(beat, MARKER_KEY);
    plan1(plan.closing.beat, PAD_KEYS[static_cast<std::size_t>(plan.closing.pad)]);
    // Time order; at one time, note-offs first so a note never ends another that starts with it.
    std::stable_sort(planned.begin(), planned.end(), [](const PlannedEvent& a, const PlannedEvent& b) {
        return a.target != b.target ? a.target < b.target : (!a.on && b.on);
    });

    engine::midi::MidiTrack notes;
    notes.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, "Drums"));
    // Where the game's clock stands after the lead-in (one delta, truncated once).
    std::int64_t clock = MidiSequence::TicksToSamples(leadInTicks, leadInTempo, PPQ, SAMPLE_RATE);
    std::uint64_t tick = leadInTicks;
    const double samplesPerTick = songTempo * (SAMPLE_RATE / 1e6) / PPQ;
    for (const PlannedEvent& event : planned) {
        const auto guess = static_cast<std::int64_t>(std::floor((event.target - clock) / samplesPerTick));
        std::int64_t bestDelta = 0;
        std::int64_t bestSamples = 0;
        std::int64_t bestError = -1;
        for (std::int64_t delta = std::max<std::int64_t>(0, guess - 1); delta <= std::max<std::int64_t>(0, guess + 2);
             ++delta) {
            const std::int64_t samples =
                MidiSequence::TicksToSamples(static_cast<std::uint64_t>(delta), songTempo, PPQ, SAMPLE_RATE);
            const std::int64_t error = std::llabs(clock + samples - event.target);
            if (bestError < 0 || error < bestError) {
                bestError = error;
                bestDelta = delta;
                bestSamples = samples;
            }
        }
        tick += static_cast<std::uint64_t>(bestDelta);
        clock += bestSamples;
        const auto key = static_cast<std::uint8_t>(event.key);
        notes.push_back(event.on ? MidiEvent::NoteOn(tick, DRUM_CHANNEL, key, 100)
                                 : MidiEvent::NoteOff(tick, DRUM_CHANNEL, key));
    }
    file.tracks.push_back(std::move(notes));
    return file;
}

std::vector<std::uint8_t> ChartWriter::Write(const ChartPlan& plan, const LevelDesign& design) {
    return engine::midi::MidiFileWriter::Write(Build(plan, design));
}

}  // namespace assetgen
