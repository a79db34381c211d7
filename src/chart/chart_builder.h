// ChartBuilder: a MIDI chart in, the entries and stage markers of a level out, from the chart and the
// output rate alone (no scene, no pads, no controller), so it runs in tests, tools and benchmarks. Each entry
// carries its pad as an index; the chart player binds the entries to the scene's pads afterwards.
// Resource names are built from the song, the level and the difficulty given, not looked up.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/chart/chart_limits.h"
#include "engine/midi/midi_sequence.h"
#include "src/chart/drum.h"

class ChartBuilder {
public:
    using SequencedEvent = engine::midi::SequencedEvent;
    // Picks the note-ons that make entries: the indices, in order, of the note-ons that have a
    // later note-off of the same key.
    using Pairing = std::vector<size_t> (*)(std::span<const SequencedEvent> events);

    static constexpr int MARKER_KEY = 43;
    // Charts are authored this many seconds ahead of the music.
    static constexpr float CHART_LEAD = 1.5f;

    struct Chart {
        std::vector<std::shared_ptr<Drum>> entries;  // QueueNumber = index; no pads bound yet
        std::vector<int> stageMarkers{0, 0};         // 0, the entry after each marker, 0
        std::array<bool, PAD_COUNT> activeDrums{};   // pads with at least one note in the chart
    };

    // Reads the bytes of a MIDI file; empty (and a logged error naming `name`) when unusable.
    static std::optional<engine::midi::MidiSequence> Read(std::span<const uint8_t> bytes, int sampleRate,
                                                          std::string_view name);
    static Chart Build(const engine::midi::MidiSequence& sequence, int sampleRate, Pairing pairing = &PairNotes);
    // Appends the entry of one chart key (a marker, or a note on the key's pad) to a list being
    // built, with its markers and used pads.
    static std::shared_ptr<Drum> AddEntry(std::vector<std::shared_ptr<Drum>>& entries, std::vector<int>& stageMarkers,
                                          std::array<bool, PAD_COUNT>& activeDrums, int keyNote, float startTime,
                                          float endTime);
    // Each note-on paired with the first later note-off of its key, in one pass over the events.
    static std::vector<size_t> PairNotes(std::span<const SequencedEvent> events);
    // Pad of a chart key; every key outside the table is the kick.
    static int PadOfKey(int keyNote);
    static float SecondsOf(int64_t sampleTime, int sampleRate);

    // Chart, music clip and drum-track clip names of a level's song at a difficulty.
    static std::array<std::string, 3> ResourceNames(std::string_view lvlname, int lvl, LevelsDifficulty difficulty);
    static std::string MusicClipName(std::string_view lvlname, int lvl);
};
