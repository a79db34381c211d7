// Turns a chart plan into a type-1 MIDI file. Track 0 carries the tempo map: the song's tempo, after
// a lead-in whose first four beats last 1.5 s less, so that every note-on sits on the song's own
// beat grid yet sounds 1.5 s before its beat. Track 1 carries the notes on the drum channel.
//
// The game converts each delta between merged events to whole samples and truncates, so small
// losses add up over a chart; each event's tick is chosen so that the time the game computes is the
// nearest it can be to the exact time of its beat.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/midi/midi_file.h"
#include "tools/assetgen/chart_plan.h"
#include "tools/assetgen/level_design.h"

namespace assetgen {

class ChartWriter {
public:
    static constexpr int PPQ = 960;
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int LEAD_IN_BEATS = 4;

    static engine::midi::MidiFile Build(const ChartPlan& plan, const LevelDesign& design);
    static std::vector<std::uint8_t> Write(const ChartPlan& plan, const LevelDesign& design);
    // The sample the song's beat falls on, as the song renderer places it.
    static std::int64_t BeatSample(const LevelDesign& design, double beat);
};

}  // namespace assetgen
