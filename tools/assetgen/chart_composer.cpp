#include "tools/assetgen/chart_composer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using K = SectionKind;

// One bar of a groove in eighth-note steps, one string per pad: kick, snare, hi-hat, tom.
struct Groove {
    const char* kick;
    const char* snare;
    const char* hihat;
    const char* tom;
};

Groove RockGroove(K kind, bool hard) {
    if (!hard) {
        switch (kind) {
            case K::Intro: return {"x.......", "........", "x.x.x.x.", ""};
            case K::Break: return {"x.......", "....x...", "x...x...", ""};
            default: return {"x...x...", "..x...x.", "x.x.x.x.", ""};
        }
    }
    switch (kind) {
        case K::Intro: return {"x...x...", "........", "xxxxxxxx", ""};
        case K::Verse: return {"x...xx..", "..x...x.", "xxxxxxxx", ""};
        case K::Outro: return {"x...xx..", "..x...x.", "xxxxxxxx", ""};
        case K::Break: return {"x.....x.", "....x...", "x.x.x.x.", ""};
        case K::Build: return {"x.x.x.x.", "..x...x.", "x.x.x.x.", "......x."};
        default: return {"x..xx.x.", "..x...x.", "xxxxxxxx", ""};
    }
}

Groove FourGroove(K kind, bool hard) {
    if (!hard) {
        switch (kind) {
            case K::Intro: return {"x...x...", "........", "..x...x.", ""};
            case K::Verse: return {"x...x...", "..x...x.", ".x.x.x.x", ""};
            case K::Outro: return {"x...x...", "..x...x.", ".x.x.x.x", ""};
            case K::Break: return {"x.......", "........", "x...x...", ""};
            case K::Build: return {"x.x.x.x.", "....x...", "", ""};
            default: return {"x.x.x.x.", "..x...x.", ".x...x..", ""};
        }
    }
    switch (kind) {
        case K::Intro: return {"x.x.x.x.", "........", ".x.x.x.x", ""};
        case K::Break: return {"x...x...", "....x...", ".x.x.x.x", ""};
        case K::Build: return {"x.x.x.x.", "..x...x.", ".x.x.x.x", "......x."};
        case K::Drop:
        case K::Solo: return {"x.x.x.x.", "..x...x.", "xxxxxxxx", ""};
        default: return {"x.x.x.x.", "..x...x.", ".x.x.x.x", ""};
    }
}

// Lower numbers go first when a stretch is too dense.
int Priority(int pad) {
    switch (pad) {
        case HIHAT: return 0;
        case COMPUTER: return 1;
        case TOM: return 2;
        case SNARE: return 3;
        case CRASH: return 4;
        default: return 5;
    }
}

}  // namespace

ChartComposer::ChartComposer(const LevelDesign& design, const ComposedSong& song, LevelsDifficulty difficulty)
    : design(design), song(song), difficulty(difficulty), fourOnTheFloor(design.style != Style::GarageRock) {}

ChartPlan ChartComposer::Compose() {
    notes.clear();
    for (std::size_t i = 0; i + 1 < design.sections.size(); ++i) Groove(i);
    Crashes();
    ComputerHits();
    Ending();
    RemoveForbidden();
    KeepPadGaps();
    KeepDensity();

    ChartPlan plan;
    plan.notes = notes;
    plan.markerBeats = design.markerBeats;
    plan.closing = {KICK, design.EndBeat() + 4.0};
    return plan;
}

void ChartComposer::Groove(std::size_t index) {
    const bool hard = difficulty == LevelsDifficulty::HARD;
    const Section& section = design.sections[index];
    const double from = section.startBeat;
    const double to = design.sections[index + 1].startBeat;
    const struct Groove groove = fourOnTheFloor ? FourGroove(section.kind, hard) : RockGroove(section.kind, hard);
    for (double bar = std::floor(from / 4.0) * 4.0; bar < to; bar += 4.0) {
        const double barFrom = std::max(bar, from);
        const double barTo = std::min(bar + 4.0, to);
        const bool fill = std::find(song.fillBeats.begin(), song.fillBeats.end(), bar) != song.fillBeats.end();
        const bool rollBar = section.kind == K::Build && bar + 8.0 >= to;
        // A fill or a snare roll takes the second half of the bar (the whole of a roll bar).
        const double grooveTo = fill ? std::min(barTo, bar + 2.0) : rollBar ? barFrom : barTo;
        AddPattern(KICK, groove.kick, bar, barFrom, rollBar ? barTo : grooveTo);
        AddPattern(SNARE, groove.snare, bar, barFrom, grooveTo);
        AddPattern(HIHAT, groove.hihat, bar, barFrom, grooveTo);
        if (hard) AddPattern(TOM, groove.tom, bar, barFrom, grooveTo);
        if (rollBar) {
            const bool lastBar = bar + 4.0 >= to;
            AddPattern(SNARE, hard ? (lastBar ? "xxxxxxxx" : "x.x.x.x.") : (lastBar ? "x.x.x.x." : "x...x..."), bar,
                       barFrom, barTo);
            if (hard && lastBar) AddPattern(TOM, "x...x...", bar, barFrom, barTo);
        } else if (fill) {
            AddPattern(SNARE, "....x.x.", bar, barFrom, barTo);
            if (hard) AddPattern(TOM, ".....x.x", bar, barFrom, barTo);
            AddPattern(KICK, "....x...", bar, barFrom, barTo);
        }
    }
}

void ChartComposer::AddPattern(int pad, const char* pattern, double barStart, double from, double to) {
    for (int step = 0; pattern[step] != '\0' && step < 8; ++step) {
        if (pattern[step] != 'x') continue;
        const double beat = barStart + step * 0.5;
        if (beat >= from - 1e-9 && beat < to - 1e-9) notes.push_back({pad, beat});
    }
}

void ChartComposer::Crashes() {
    const bool hard = difficulty == LevelsDifficulty::HARD;
    for (std::size_t i = 0; i + 1 < design.sections.size(); ++i) {
        const Section& section = design.sections[i];
        const double to = design.sections[i + 1].startBeat;
        if (section.kind != K::Intro) {
            // A section that starts in the silence after a marker gets its crash on the first bar it may.
            double beat = section.startBeat;
            if (!Allowed(beat)) beat = std::ceil(FirstAllowedBeatFrom(beat) / 4.0 - 1e-9) * 4.0;
            if (beat < to) notes.push_back({CRASH, beat});
        }
        if (section.kind == K::Drop || section.kind == K::Solo) {
            const double every = hard ? 8.0 : 16.0;
            for (double beat = section.startBeat + every; beat < to - 1e-9; beat += every)
                notes.push_back({CRASH, beat});
        }
    }
    // A crash replaces the hi-hat it falls on.
    std::vector<double> crashBeats;
    for (const ChartNote& note : notes) {
        if (note.pad == CRASH) crashBeats.push_back(note.beat);
    }
    std::erase_if(notes, [&](const ChartNote& note) {
        return note.pad == HIHAT && std::find(crashBeats.begin(), crashBeats.end(), note.beat) != crashBeats.end();
    });
}

void ChartComposer::ComputerHits() {
    const bool hard = difficulty == LevelsDifficulty::HARD;
    for (double beat : song.hitBeats) {
        const bool onBeat = std::fabs(beat - std::round(beat)) < 1e-9;
        if (hard || onBeat) notes.push_back({COMPUTER, beat});
    }
}

void ChartComposer::Ending() {
    const double end = design.EndBeat();
    std::erase_if(notes, [&](const ChartNote& note) { return note.beat > end - 1e-9; });
    notes.push_back({KICK, end});
    notes.push_back({CRASH, end});
    if (difficulty == LevelsDifficulty::HARD) notes.push_back({COMPUTER, end});
}

void ChartComposer::RemoveForbidden() {
    std::erase_if(notes, [&](const ChartNote& note) { return !Allowed(note.beat); });
    std::sort(notes.begin(), notes.end(), [](const ChartNote& a, const ChartNote& b) {
        return a.beat != b.beat ? a.beat < b.beat : a.pad < b.pad;
    });
    notes.erase(std::unique(notes.begin(), notes.end(),
                            [](const ChartNote& a, const ChartNote& b) { return a.pad == b.pad && a.beat == b.beat; }),
                notes.end());
}

void ChartComposer::KeepPadGaps() {
    std::array<double, PAD_COUNT> last;
    last.fill(-1e9);
    std::vector<ChartNote> kept;
    for (const ChartNote& note : notes) {
        const double t = Seconds(note.beat);
        if (t - last[static_cast<std::size_t>(note.pad)] < ChartLimits::MIN_PAD_GAP + 0.005) continue;
        last[static_cast<std::size_t>(note.pad)] = t;
        kept.push_back(note);
    }
    notes = kept;
}

void ChartComposer::KeepDensity() {
    // Leave one note of headroom under the limit so rounding of times can never break it.
    const int limit = ChartLimits::MaxNotesPerWindow(difficulty) - 1;
    bool changed = true;
    while (changed) {
        changed = false;
        std::size_t end = 0;
        for (std::size_t start = 0; start < notes.size() && !changed; ++start) {
            const double windowEnd = Seconds(notes[start].beat) + ChartLimits::DENSITY_WINDOW;
            end = std::max(end, start);
            while (end < notes.size() && Seconds(notes[end].beat) < windowEnd) ++end;
            if (static_cast<int>(end - start) <= limit) continue;
            // Drop the least important note of the window, the latest of them on a tie.
            std::size_t victim = start;
            for (std::size_t i = start; i < end; ++i) {
                if (Priority(notes[i].pad) <= Priority(notes[victim].pad)) victim = i;
            }
            notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(victim));
            changed = true;
        }
    }
}

bool ChartComposer::Allowed(double beat) const {
    const double t = Seconds(beat);
    const double margin = 0.05;
    if (t < ChartLimits::STAGE_LEAD_IN + margin) return false;
    for (float marker : design.markerSeconds) {
        const double start = marker - ChartLimits::START_BEFORE_MARKER;
        if (t > start - ChartLimits::STAGE_LEAD_OUT - margin && t < start + ChartLimits::STAGE_LEAD_IN + margin)
            return false;
    }
    return true;
}

double ChartComposer::FirstAllowedBeatFrom(double beat) const {
    while (!Allowed(beat)) beat += 0.5;
    return beat;
}

}  // namespace assetgen
