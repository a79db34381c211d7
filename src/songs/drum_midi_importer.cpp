#include "src/songs/drum_midi_importer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/midi/midi_file.h"
#include "src/devices/gm_drum_map.h"
#include "src/songs/chart_tempo.h"

namespace {

using engine::midi::MidiEvent;
using engine::midi::MidiFile;

constexpr std::uint8_t PERCUSSION_CHANNEL = 9;
constexpr double DOWNBEAT_TOLERANCE = 0.03;
constexpr double LONGEST_SONG = 30 * 60.0;

bool NamedDrums(const engine::midi::MidiTrack& track) {
    for (const MidiEvent& event : track) {
        if (!event.IsMeta(engine::midi::META_TRACK_NAME)) continue;
        std::string name(event.payload.begin(), event.payload.end());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find("drum") != std::string::npos) return true;
    }
    return false;
}

// Seconds of any tick: the tempo changes and time signatures of every track, or the fixed frame
// rate of a file that counts in SMPTE frames.
class FileClock {
public:
    explicit FileClock(const MidiFile& file) : division(file.division), tempo(file.IsSmpte() ? 480 : file.division) {
        for (const auto& track : file.tracks) {
            for (const MidiEvent& event : track) {
                if (event.IsTempo() && event.MicrosPerQuarter() > 0) tempo.AddTempo(event.tick, event.MicrosPerQuarter());
                if (event.IsMeta(engine::midi::META_TIME_SIGNATURE) && event.payload.size() >= 2)
                    tempo.AddSignature(event.tick, event.payload[0], event.payload[1]);
            }
        }
    }
    double Seconds(std::uint64_t tick) const {
        if (division & 0x8000) {
            const int fps = -static_cast<std::int8_t>(division >> 8);
            const int perFrame = division & 0xFF;
            return fps > 0 && perFrame > 0 ? static_cast<double>(tick) / (fps * perFrame) : 0.0;
        }
        return tempo.Seconds(tick);
    }
    std::vector<std::uint64_t> BarTicks(std::uint64_t lastTick) const { return tempo.BarTicks(lastTick); }

private:
    std::uint16_t division;
    ChartTempo tempo;
};

}  // namespace

std::optional<SongChart> DrumMidiImporter::Import(std::span<const std::uint8_t> bytes, double offsetSeconds,
                                                  std::string& error) {
    if (bytes.size() > MAX_BYTES) {
        error = "the MIDI file is larger than 4 MB";
        return std::nullopt;
    }
    engine::midi::MidiError midiError;
    const std::optional<MidiFile> file = MidiFile::Parse(bytes, midiError);
    if (!file) {
        error = "the MIDI file cannot be read: " + midiError.ToString();
        return std::nullopt;
    }
    const FileClock tempo(*file);
    SongChart chart;
    std::uint64_t lastTick = 0;
    for (const auto& track : file->tracks) {
        const bool drumTrack = NamedDrums(track);
        for (const MidiEvent& event : track) {
            if (!event.IsNoteOn() || (!drumTrack && event.channel != PERCUSSION_CHANNEL)) continue;
            const double time = tempo.Seconds(event.tick) + offsetSeconds;
            if (time < 0 || time > LONGEST_SONG) continue;
            chart.hits.push_back({GmDrumMap::DefaultPadOf(event.data1), time, event.data2, false});
            lastTick = std::max(lastTick, event.tick);
        }
    }
    if (chart.hits.empty()) {
        error = NO_DRUM_NOTES;
        return std::nullopt;
    }
    for (std::uint64_t bar : tempo.BarTicks(lastTick)) chart.bars.push_back(tempo.Seconds(bar) + offsetSeconds);
    std::sort(chart.hits.begin(), chart.hits.end(), [](const ChartHit& a, const ChartHit& b) { return a.time < b.time; });
    size_t bar = 0;
    for (ChartHit& hit : chart.hits) {
        while (bar + 1 < chart.bars.size() && chart.bars[bar + 1] <= hit.time + DOWNBEAT_TOLERANCE) ++bar;
        hit.downbeat = !chart.bars.empty() && std::abs(hit.time - chart.bars[bar]) <= DOWNBEAT_TOLERANCE;
    }
    chart.Enforce(LevelsDifficulty::HARD);
    if (!chart.PlaceMarkers()) {
        error = "the drum part is too short to make five stages";
        return std::nullopt;
    }
    return chart;
}
