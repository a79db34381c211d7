#include "src/songs/song_chart.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <set>

#include "engine/midi/midi_event.h"
#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"

namespace {

// The keys the game's chart reader gives each pad, and the stage marker's key.
constexpr std::array<std::uint8_t, PAD_COUNT> GAME_KEYS = {36, 37, 38, 44, 48, 47};
constexpr std::uint8_t MARKER_KEY = 43;
constexpr std::uint8_t DRUM_CHANNEL = 9;
// At 120 beats per minute and 960 ticks a beat a tick is 1/1920 s: 25 samples at 48 kHz, so every
// time the game computes from the file is a whole number of samples and no rounding accumulates.
constexpr std::uint16_t PPQ = 960;
constexpr double TICKS_PER_SECOND = 1920.0;
constexpr double DENSITY_WINDOW = ChartLimits::DENSITY_WINDOW;
constexpr int GHOST_VELOCITY = 50;

bool ByTime(const ChartHit& a, const ChartHit& b) { return a.time < b.time; }

// Keeps the strongest hits where the rules force a choice: hits are visited from the strongest
// down and each is kept when it still fits beside those kept before it. The density rule is the one
// Check applies: no window (x - 2 s, x] holds more than the limit.
std::vector<ChartHit> KeepWithinLimits(std::vector<ChartHit> hits, int perSecond) {
    std::vector<size_t> order(hits.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (hits[a].downbeat != hits[b].downbeat) return hits[a].downbeat;
        return hits[a].velocity > hits[b].velocity;
    });
    const auto maxInWindow = static_cast<long>(perSecond * DENSITY_WINDOW);
    std::multiset<double> all;
    std::array<std::multiset<double>, PAD_COUNT> byPad;
    auto countIn = [&](double from, double to) {  // kept times in (from, to]
        return std::distance(all.upper_bound(from), all.upper_bound(to));
    };
    auto fits = [&](const ChartHit& hit) {
        const auto& pad = byPad[static_cast<size_t>(hit.pad)];
        auto near = pad.lower_bound(hit.time - SongChart::MIN_PAD_GAP + 1e-9);
        if (near != pad.end() && *near < hit.time + SongChart::MIN_PAD_GAP - 1e-9) return false;
        // Every window that would hold the new hit ends at the hit or at a kept time after it.
        if (countIn(hit.time - DENSITY_WINDOW, hit.time) + 1 > maxInWindow) return false;
        for (auto it = all.upper_bound(hit.time); it != all.end() && *it < hit.time + DENSITY_WINDOW; ++it) {
            if (countIn(*it - DENSITY_WINDOW, *it) + 1 > maxInWindow) return false;
        }
        return true;
    };
    std::vector<ChartHit> kept;
    for (size_t k : order) {
        const ChartHit& hit = hits[k];
        if (!fits(hit)) continue;
        kept.push_back(hit);
        all.insert(hit.time);
        byPad[static_cast<size_t>(hit.pad)].insert(hit.time);
    }
    std::sort(kept.begin(), kept.end(), ByTime);
    return kept;
}

}  // namespace

void SongChart::Enforce(LevelsDifficulty difficulty) {
    std::stable_sort(hits.begin(), hits.end(), ByTime);
    std::erase_if(hits, [](const ChartHit& hit) {
        return hit.time < FIRST_NOTE_AT || hit.pad < 0 || hit.pad >= PAD_COUNT;
    });
    hits = KeepWithinLimits(std::move(hits), MaxNotesPerSecond(difficulty));
}

SongChart SongChart::Thinned() const {
    SongChart normal = *this;
    std::erase_if(normal.hits, [](const ChartHit& hit) { return hit.velocity < GHOST_VELOCITY && !hit.downbeat; });
    // A fill is a run of notes closer than a sixteenth at 120 bpm; of a run only its first note stays.
    std::vector<ChartHit> kept;
    for (const ChartHit& hit : normal.hits) {
        if (!kept.empty() && !hit.downbeat && hit.time - kept.back().time < 0.125) continue;
        kept.push_back(hit);
    }
    normal.hits = std::move(kept);
    normal.Enforce(LevelsDifficulty::NORMAL);
    return normal;
}

bool SongChart::PlaceMarkers() {
    if (hits.size() < static_cast<size_t>(STAGE_COUNT) * 2) return false;
    std::vector<double> lines = bars;
    if (lines.empty()) {
        for (double t = 0; t < hits.back().time; t += 2.0) lines.push_back(t);
    }
    const double total = hits.back().time - hits.front().time;
    double previous = hits.front().time;
    for (int cut = 1; cut <= MARKER_COUNT; ++cut) {
        // The bar line nearest the point where a quarter more of the song has gone by.
        const double target = hits.front().time + total * cut / (MARKER_COUNT + 1);
        double best = -1;
        for (double line : lines) {
            if (line > previous + STAGE_LEAD_IN && (best < 0 || std::abs(line - target) < std::abs(best - target)))
                best = line;
        }
        if (best < 0) return false;
        markers[static_cast<size_t>(cut - 1)] = best;
        previous = best;
    }
    return ClearAroundMarkers();
}

bool SongChart::ClearAroundMarkers() {
    // A stage starts a little before its marker and needs a moment before its first note falls, and
    // the stage before must be over by then: the notes around each cut make way for that break.
    std::erase_if(hits, [&](const ChartHit& hit) {
        for (double marker : markers) {
            if (hit.time >= marker - STAGE_LEAD_OUT && hit.time < marker - START_BEFORE_MARKER + STAGE_LEAD_IN)
                return true;
        }
        return false;
    });
    return hits.size() >= static_cast<size_t>(STAGE_COUNT);
}

std::string SongChart::Check(LevelsDifficulty difficulty) const {
    const auto maxInWindow = static_cast<size_t>(MaxNotesPerSecond(difficulty) * DENSITY_WINDOW);
    std::array<double, PAD_COUNT> lastOnPad;
    lastOnPad.fill(-1e9);
    std::deque<double> window;
    for (const ChartHit& hit : hits) {
        if (hit.time < FIRST_NOTE_AT) return "a note falls before the song has started";
        auto& last = lastOnPad[static_cast<size_t>(hit.pad)];
        if (hit.time - last < MIN_PAD_GAP - 1e-9) return "two notes on one pad closer than 0.2 s";
        last = hit.time;
        window.push_back(hit.time);
        while (window.front() <= hit.time - DENSITY_WINDOW) window.pop_front();
        if (window.size() > maxInWindow) return "more notes a second than the difficulty allows";
    }
    return {};
}

std::vector<std::uint8_t> SongChart::ToGameChart() const {
    using engine::midi::MidiEvent;
    struct Planned {
        std::uint64_t tick;
        bool on;
        std::uint8_t key;
    };
    std::vector<Planned> planned;
    auto add = [&](double due, std::uint8_t key) {
        const double onAt = std::max(0.0, due - FALL_AHEAD);
        const auto tick = static_cast<std::uint64_t>(std::llround(onAt * TICKS_PER_SECOND));
        planned.push_back({tick, true, key});
        planned.push_back({tick + 48, false, key});  // held 25 ms
    };
    for (const ChartHit& hit : hits) add(hit.time, GAME_KEYS[static_cast<size_t>(hit.pad)]);
    for (double marker : markers) add(marker, MARKER_KEY);
    // The closing entry keeps the last playable note from being the chart's final event.
    add((hits.empty() ? FIRST_NOTE_AT : hits.back().time) + 1.0, GAME_KEYS[0]);
    std::stable_sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) {
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
    });

    engine::midi::MidiFile file;
    file.format = 1;
    file.division = PPQ;
    engine::midi::MidiTrack tempo;
    tempo.push_back(MidiEvent::Tempo(0, engine::midi::DEFAULT_MICROS_PER_QUARTER));
    file.tracks.push_back(std::move(tempo));
    engine::midi::MidiTrack notes;
    notes.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, "Drums"));
    for (const Planned& event : planned) {
        notes.push_back(event.on ? MidiEvent::NoteOn(event.tick, DRUM_CHANNEL, event.key, 100)
                                 : MidiEvent::NoteOff(event.tick, DRUM_CHANNEL, event.key));
    }
    file.tracks.push_back(std::move(notes));
    return engine::midi::MidiFileWriter::Write(file);
}
