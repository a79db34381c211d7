// Fuzz target: a chart file goes through the chart player as a level's chart does: read, then
// turned into the list of notes and stage markers. Whatever it accepts must give notes on the six
// pads (or markers) with finite times and the note's fall starting before it is due.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/game_object.h"
#include "src/chart/midi_player.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    static MidiPlayer* player = engine::GameObject::Create("Player")->AddComponent<MidiPlayer>();
    if (!player->LoadChart(std::span<const std::uint8_t>(data, size), "fuzzed chart")) return 0;
    player->initNotesQueue();
    for (const auto& drum : player->drumList) {
        const bool pad = drum->DrumNumber >= 0 && drum->DrumNumber < PAD_COUNT;
        if (!pad && !drum->IsStageMarker()) fuzz::Broken();
        if (!std::isfinite(drum->StartTime) || !std::isfinite(drum->EndTime)) fuzz::Broken();
        if (drum->StartTime > drum->EndTime) fuzz::Broken();
    }
    for (int marker : player->stageMarkers) {
        if (marker < 0 || static_cast<size_t>(marker) > player->drumList.size()) fuzz::Broken();
    }
    return 0;
}
