#include "src/songs/part_drums_importer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "engine/midi/midi_file.h"
#include "src/songs/chart_tempo.h"

namespace {

using engine::midi::MidiEvent;
using engine::midi::MidiFile;
using engine::midi::MidiTrack;

constexpr std::array<std::uint8_t, DrumLanes::PART_COUNT> BASE_KEYS = {96, 84, 72, 60};
constexpr std::uint8_t DOUBLE_KICK_KEY = 95;
constexpr std::uint8_t TOM_MARKER_KEY = 110;  // yellow; blue and green follow
constexpr double LONGEST_SONG = 30 * 60.0;

std::string TrackName(const MidiTrack& track) {
    for (const MidiEvent& event : track) {
        if (!event.IsMeta(engine::midi::META_TRACK_NAME)) continue;
        std::string name(event.payload.begin(), event.payload.end());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        return name;
    }
    return {};
}

// "PART DRUMS" itself, else the first track whose name starts so (a second-pedal copy, say).
const MidiTrack* DrumTrack(const MidiFile& file) {
    const MidiTrack* found = nullptr;
    for (const MidiTrack& track : file.tracks) {
        const std::string name = TrackName(track);
        if (name == "PART DRUMS") return &track;
        if (!found && name.rfind("PART DRUM", 0) == 0) found = &track;
    }
    return found;
}

// Spans [on, off) in ticks during which a tom marker key is held.
class TomMarkers {
public:
    explicit TomMarkers(const MidiTrack& track) {
        std::array<std::optional<std::uint64_t>, 3> open;
        for (const MidiEvent& event : track) {
            if (event.data1 < TOM_MARKER_KEY || event.data1 > TOM_MARKER_KEY + 2) continue;
            const size_t lane = event.data1 - TOM_MARKER_KEY;
            if (event.IsNoteOn() && !open[lane]) open[lane] = event.tick;
            else if (event.IsNoteOff() && open[lane]) {
                spans[lane].push_back({*open[lane], std::max(event.tick, *open[lane] + 1)});
                open[lane].reset();
            }
        }
        for (size_t lane = 0; lane < open.size(); ++lane) {
            if (open[lane]) spans[lane].push_back({*open[lane], UINT64_MAX});
        }
    }
    // `lane` 0 yellow, 1 blue, 2 green.
    bool Tom(size_t lane, std::uint64_t tick) const {
        for (const auto& [on, off] : spans[lane]) {
            if (tick >= on && tick < off) return true;
        }
        return false;
    }

private:
    std::array<std::vector<std::pair<std::uint64_t, std::uint64_t>>, 3> spans;
};

int VelocityOf(std::uint8_t velocity) {
    if (velocity == 1) return DrumLanes::GHOST_VELOCITY;
    if (velocity == 127) return DrumLanes::ACCENT_VELOCITY;
    return DrumLanes::NORMAL_VELOCITY;
}

}  // namespace

std::optional<DrumLanes::Parts> PartDrumsImporter::Import(std::span<const std::uint8_t> bytes,
                                                          const Options& options, std::string& error) {
    if (bytes.size() > MAX_BYTES) {
        error = "it is larger than 4 MB";
        return std::nullopt;
    }
    engine::midi::MidiError midiError;
    const std::optional<MidiFile> file = MidiFile::Parse(bytes, midiError);
    if (!file) {
        error = "it cannot be read: " + midiError.ToString();
        return std::nullopt;
    }
    DrumLanes::Parts parts;
    const MidiTrack* track = DrumTrack(*file);
    if (!track) return parts;
    if (file->IsSmpte()) {
        error = "it counts time in SMPTE frames, which drum charts never do";
        return std::nullopt;
    }

    ChartTempo tempo(file->TicksPerQuarter());
    for (const MidiTrack& t : file->tracks) {
        for (const MidiEvent& event : t) {
            if (event.IsTempo()) tempo.AddTempo(event.tick, event.MicrosPerQuarter());
            if (event.IsMeta(engine::midi::META_TIME_SIGNATURE) && event.payload.size() >= 2)
                tempo.AddSignature(event.tick, event.payload[0], event.payload[1]);
        }
    }
    const TomMarkers markers(*track);
    bool fiveLane = options.fiveLane;
    for (const MidiEvent& event : *track) {
        for (std::uint8_t base : BASE_KEYS) fiveLane = fiveLane || (event.IsNoteOn() && event.data1 == base + 5);
    }
    // Without a word from song.ini the gems read as pro drums: cymbals unless a marker says tom.
    const bool pro = options.proDrums.value_or(true);

    std::uint64_t lastTick = 0;
    for (const MidiEvent& event : *track) {
        if (!event.IsNoteOn()) continue;
        for (size_t part = 0; part < BASE_KEYS.size(); ++part) {
            const int lane = event.data1 - BASE_KEYS[part];
            const bool doubleKick = part == 0 && event.data1 == DOUBLE_KICK_KEY;
            if (!doubleKick && (lane < 0 || lane > (fiveLane ? 5 : 4))) continue;
            const double time = tempo.Seconds(event.tick) + options.offsetSeconds;
            if (time < 0 || time > LONGEST_SONG) continue;
            // Five lanes: kick, red, yellow, blue, orange, green.
            static constexpr std::array<DrumLane, 6> FIVE = {DrumLane::Kick, DrumLane::Red,    DrumLane::Yellow,
                                                             DrumLane::Blue, DrumLane::Orange, DrumLane::Green};
            const DrumLane drumLane = doubleKick ? DrumLane::Kick
                                      : fiveLane ? FIVE[static_cast<size_t>(lane)]
                                                 : static_cast<DrumLane>(lane);
            const bool coloured = !fiveLane && lane >= 2 && lane <= 4 && !doubleKick;
            const bool cymbal = coloured && pro && !markers.Tom(static_cast<size_t>(lane - 2), event.tick);
            const int velocity = doubleKick ? DrumLanes::DOUBLE_KICK_VELOCITY : VelocityOf(event.data2);
            parts.hits[part].push_back({DrumLanes::PadOf(drumLane, cymbal, fiveLane), time, velocity, false});
            lastTick = std::max(lastTick, event.tick);
        }
    }
    for (double bar : tempo.Bars(lastTick)) parts.bars.push_back(bar + options.offsetSeconds);
    return parts;
}
