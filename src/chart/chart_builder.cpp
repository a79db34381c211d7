#include "src/chart/chart_builder.h"

#include "engine/core/log.h"
#include "src/core/constants.h"

using engine::Log;

std::optional<engine::midi::MidiSequence> ChartBuilder::Read(std::span<const uint8_t> bytes, int sampleRate,
                                                             std::string_view name) {
    engine::midi::MidiError error;
    auto sequence = engine::midi::MidiSequence::Read(bytes, sampleRate, error);
    if (!sequence) Log::Error(Log::Cat("chart ", name, " couldn't be read: ", error.ToString()));
    return sequence;
}

ChartBuilder::Chart ChartBuilder::Build(const engine::midi::MidiSequence& sequence, int sampleRate, Pairing pairing) {
    Chart chart;
    chart.stageMarkers.assign(1, 0);
    const auto& events = sequence.Events();
    const std::vector<size_t> noteOns = pairing(events);
    chart.entries.reserve(noteOns.size());
    for (size_t k : noteOns) {
        const float t = SecondsOf(events[k].sampleTime, sampleRate);
        const float fallStart = (t - Constants::GameModel::FALLING_TIME_DOTS) + CHART_LEAD;
        AddEntry(chart.entries, chart.stageMarkers, chart.activeDrums, events[k].event.data1, fallStart,
                 t + CHART_LEAD);
    }
    chart.stageMarkers.push_back(0);
    return chart;
}

std::shared_ptr<Drum> ChartBuilder::AddEntry(std::vector<std::shared_ptr<Drum>>& entries,
                                             std::vector<int>& stageMarkers, std::array<bool, PAD_COUNT>& activeDrums,
                                             int keyNote, float startTime, float endTime) {
    // The index counts markers too, so QueueNumber is always the entry's place in the list.
    const int index = static_cast<int>(entries.size());
    std::shared_ptr<Drum> entry;
    if (keyNote == MARKER_KEY) {
        entry = std::make_shared<Drum>(Drum::STAGE_MARKER, index, startTime, endTime);
        // The entry after a marker is the first of the next stage.
        stageMarkers.push_back(index + 1);
    } else {
        const int pad = PadOfKey(keyNote);
        activeDrums[pad] = true;
        entry = std::make_shared<Drum>(pad, index, startTime, endTime);
    }
    entries.push_back(entry);
    return entry;
}

std::vector<size_t> ChartBuilder::PairNotes(std::span<const SequencedEvent> events) {
    // A note-on pairs when some note-off of its key comes after it; which one does not matter,
    // since only the note-on's time is used. So one pass finds the last note-off of every key, and
    // a second keeps the note-ons that lie before it.
    constexpr size_t NONE = SIZE_MAX;
    std::array<size_t, 128> lastNoteOff;
    lastNoteOff.fill(NONE);
    for (size_t k = 0; k < events.size(); ++k) {
        const auto& event = events[k].event;
        if (event.IsNoteOff() && event.data1 < 128) lastNoteOff[event.data1] = k;
    }
    std::vector<size_t> noteOns;
    for (size_t k = 0; k < events.size(); ++k) {
        const auto& event = events[k].event;
        if (!event.IsNoteOn() || event.data1 >= 128) continue;
        const size_t off = lastNoteOff[event.data1];
        if (off != NONE && off > k) noteOns.push_back(k);
    }
    return noteOns;
}

int ChartBuilder::PadOfKey(int keyNote) {
    switch (keyNote) {
        case 37: return 1;  // snare drum
        case 38: return 2;  // hi-hat
        case 44: return 3;  // tom
        case 48: return 4;  // crash
        case 47: return 5;  // computer
        default: return 0;  // kick
    }
}

float ChartBuilder::SecondsOf(int64_t sampleTime, int sampleRate) {
    return static_cast<float>(sampleTime) / static_cast<float>(sampleRate);
}

std::array<std::string, 3> ChartBuilder::ResourceNames(std::string_view lvlname, int lvl,
                                                       LevelsDifficulty difficulty) {
    const char* prefix = difficulty == LevelsDifficulty::HARD ? "Lvl" : "E_Lvl";
    return {Log::Cat(prefix, lvl, "_", lvlname, ".mid"), MusicClipName(lvlname, lvl),
            Log::Cat(prefix, lvl, "_", lvlname, "KettaroTrack")};
}

std::string ChartBuilder::MusicClipName(std::string_view lvlname, int lvl) {
    return Log::Cat("Lvl", lvl, "_", lvlname, "Track");
}
