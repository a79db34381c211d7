#include "src/songs/drum_midi_importer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

#include "engine/midi/midi_file.h"
#include "src/devices/gm_drum_map.h"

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

// Seconds of any tick, from the tempo changes of every track (the last one at a tick wins). The
// changes are gathered once with the seconds at which each begins, so a tick is one binary search
// away: a file with a tempo change before every note costs notes x log(changes), not their product.
class TempoMap {
public:
    explicit TempoMap(const MidiFile& file) : division(file.division) {
        std::map<std::uint64_t, std::uint32_t> changes;
        for (const auto& track : file.tracks) {
            for (const MidiEvent& event : track) {
                if (event.IsTempo() && event.MicrosPerQuarter() > 0) changes[event.tick] = event.MicrosPerQuarter();
            }
        }
        const double ppq = std::max<int>(1, division);
        Segment current{0, 0.0, engine::midi::DEFAULT_MICROS_PER_QUARTER};
        segments.push_back(current);
        for (const auto& [tick, micros] : changes) {
            current.seconds += static_cast<double>(tick - current.tick) * current.micros / 1e6 / ppq;
            current.tick = tick;
            current.micros = micros;
            if (segments.back().tick == tick) segments.back() = current;
            else segments.push_back(current);
        }
    }
    double Seconds(std::uint64_t tick) const {
        if (division & 0x8000) {
            const int fps = -static_cast<std::int8_t>(division >> 8);
            const int perFrame = division & 0xFF;
            return fps > 0 && perFrame > 0 ? static_cast<double>(tick) / (fps * perFrame) : 0.0;
        }
        const double ppq = std::max<int>(1, division);
        // The last segment that begins at or before the tick (the first always begins at 0).
        auto it = std::upper_bound(segments.begin(), segments.end(), tick,
                                   [](std::uint64_t t, const Segment& s) { return t < s.tick; });
        const Segment& at = *std::prev(it);
        return at.seconds + static_cast<double>(tick - at.tick) * at.micros / 1e6 / ppq;
    }

private:
    struct Segment {
        std::uint64_t tick;
        double seconds;  // song time at which this tempo begins
        std::uint32_t micros;
    };
    std::uint16_t division;
    std::vector<Segment> segments;
};

// Bar lines in ticks up to `lastTick`, following the time signatures (4/4 until the first one).
std::vector<std::uint64_t> BarTicks(const MidiFile& file, std::uint64_t lastTick) {
    std::map<std::uint64_t, std::uint64_t> barLength;  // tick of a signature -> ticks a bar
    const std::uint64_t ppq = file.IsSmpte() ? 480 : std::max<std::uint16_t>(1, file.division);
    barLength[0] = 4 * ppq;
    for (const auto& track : file.tracks) {
        for (const MidiEvent& event : track) {
            if (!event.IsMeta(engine::midi::META_TIME_SIGNATURE) || event.payload.size() < 2) continue;
            const std::uint64_t numerator = std::max<std::uint8_t>(1, event.payload[0]);
            const int power = std::min<int>(event.payload[1], 6);
            barLength[event.tick] = std::max<std::uint64_t>(1, numerator * ppq * 4 >> power);
        }
    }
    std::vector<std::uint64_t> bars;
    std::uint64_t tick = 0;
    while (tick <= lastTick && bars.size() < 100000) {
        bars.push_back(tick);
        auto it = barLength.upper_bound(tick);
        --it;
        tick += it->second;
    }
    return bars;
}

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
    const TempoMap tempo(*file);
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
        error = "the MIDI file has no drum notes (none on channel 10 and no track named drums)";
        return std::nullopt;
    }
    for (std::uint64_t bar : BarTicks(*file, lastTick)) chart.bars.push_back(tempo.Seconds(bar) + offsetSeconds);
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
