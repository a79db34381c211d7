#include "src/songs/drum_lanes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int KICK = 0, SNARE = 1, HIHAT = 2, TOM = 3, CRASH = 4, COMPUTER = 5;
constexpr double DOWNBEAT_TOLERANCE = 0.03;

bool ByTime(const ChartHit& a, const ChartHit& b) { return a.time < b.time; }

}  // namespace

int DrumLanes::PadOf(DrumLane lane, bool cymbal, bool fiveLane) {
    switch (lane) {
        case DrumLane::Kick: return KICK;
        case DrumLane::Red: return SNARE;
        case DrumLane::Yellow: return fiveLane || cymbal ? HIHAT : TOM;
        case DrumLane::Blue: return !fiveLane && cymbal ? COMPUTER : TOM;
        case DrumLane::Green: return !fiveLane && cymbal ? CRASH : TOM;
        case DrumLane::Orange: return CRASH;
    }
    return KICK;
}

const char* DrumLanes::PartName(ChartPart part) {
    switch (part) {
        case ChartPart::Expert: return "expert";
        case ChartPart::Hard: return "hard";
        case ChartPart::Medium: return "medium";
        case ChartPart::Easy: return "easy";
    }
    return "";
}

std::string DrumLanes::Parts::Names() const {
    std::string names;
    for (int k = 0; k < PART_COUNT; ++k) {
        if (hits[static_cast<size_t>(k)].empty()) continue;
        if (!names.empty()) names += ' ';
        names += PartName(static_cast<ChartPart>(k));
    }
    return names;
}

void DrumLanes::MarkDownbeats(std::vector<ChartHit>& hits, const std::vector<double>& bars) {
    std::sort(hits.begin(), hits.end(), ByTime);
    size_t bar = 0;
    for (ChartHit& hit : hits) {
        while (bar + 1 < bars.size() && bars[bar + 1] <= hit.time + DOWNBEAT_TOLERANCE) ++bar;
        hit.downbeat = !bars.empty() && std::abs(hit.time - bars[bar]) <= DOWNBEAT_TOLERANCE;
    }
}

std::optional<DrumLanes::Charts> DrumLanes::Build(const Parts& parts, std::string& error) {
    // The hardest part the file holds stands in for Expert when that is missing.
    size_t top = 0;
    while (top < parts.hits.size() && parts.hits[top].empty()) ++top;
    if (top == parts.hits.size()) {
        error = "the chart has no drum notes";
        return std::nullopt;
    }
    Charts charts;
    charts.hard.hits = parts.hits[top];
    charts.hard.bars = parts.bars;
    MarkDownbeats(charts.hard.hits, charts.hard.bars);
    charts.hard.Enforce(LevelsDifficulty::HARD);
    if (!charts.hard.PlaceMarkers()) {
        error = "the drum part is too short to make five stages";
        return std::nullopt;
    }
    const size_t next = top + 1;
    if (top == static_cast<size_t>(ChartPart::Expert) && next < parts.hits.size() && !parts.hits[next].empty()) {
        charts.normal.hits = parts.hits[next];
        charts.normal.bars = parts.bars;
        charts.normal.markers = charts.hard.markers;
        MarkDownbeats(charts.normal.hits, charts.normal.bars);
        charts.normal.Enforce(LevelsDifficulty::NORMAL);
        charts.normal.ClearAroundMarkers();
    } else {
        charts.normal = charts.hard.Thinned();
    }
    if (charts.normal.hits.size() < static_cast<size_t>(SongChart::STAGE_COUNT) * 2) {
        error = "the drum part is too sparse to make five stages";
        return std::nullopt;
    }
    return charts;
}
