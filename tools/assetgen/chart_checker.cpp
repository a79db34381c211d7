#include "tools/assetgen/chart_checker.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/midi/midi_sequence.h"

namespace assetgen {

namespace {

constexpr int RATE = 48000;
constexpr double EPSILON = 1e-6;

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

bool InKeyMap(int key) {
    return key == MARKER_KEY || std::find(PAD_KEYS.begin(), PAD_KEYS.end(), key) != PAD_KEYS.end();
}

}  // namespace

ChartReport ChartChecker::Check(std::span<const std::uint8_t> bytes, const std::array<float, 3>& markerSeconds,
                                LevelsDifficulty difficulty) {
    ChartReport report;
    engine::midi::MidiError error;
    const std::optional<engine::midi::MidiFile> file = engine::midi::MidiFile::Parse(bytes, error);
    if (!file) {
        report.violations.push_back("cannot be read: " + error.ToString());
        return report;
    }
    if (file->format != 1) report.violations.push_back("format " + std::to_string(file->format) + ", 1 expected");
    const engine::midi::MidiSequence sequence = engine::midi::MidiSequence::Build(*file, RATE);
    const auto& events = sequence.Events();
    if (std::none_of(events.begin(), events.end(), [](const auto& e) { return e.event.IsTempo(); })) {
        report.violations.push_back("no tempo map");
    }

    // Pairing: each note-on needs a note-off of its key before that key's next note-on.
    std::map<int, double> open;
    for (const auto& item : events) {
        const int key = item.event.data1;
        const double t = sequence.Seconds(item.sampleTime);
        if (item.event.IsNoteOn()) {
            if (!InKeyMap(key)) report.violations.push_back(Format("key %.0f at %.3f s is not in the key map", key, t));
            if (open.count(key) != 0) {
                report.violations.push_back(Format("note-on of key %.0f at %.3f s has no note-off", key, open[key]));
            }
            open[key] = t;
        } else if (item.event.IsNoteOff()) {
            open.erase(key);
        }
    }
    for (const auto& [key, t] : open) {
        report.violations.push_back(Format("note-on of key %.0f at %.3f s has no note-off", key, t));
    }

    // Entries as the game builds them: a note-on followed, somewhere later, by a note-off of its key.
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!events[i].event.IsNoteOn()) continue;
        const int key = events[i].event.data1;
        const bool paired =
            std::any_of(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end(),
                        [&](const auto& later) { return later.event.IsNoteOff() && later.event.data1 == key; });
        if (!paired) continue;
        const double t = sequence.Seconds(events[i].sampleTime);
        entries.push_back({key, t, t + ChartLimits::FALL_AHEAD});
    }
    CheckStages(entries, markerSeconds, report);

    std::vector<Entry> playable;
    for (const Entry& entry : entries) {
        if (entry.key != MARKER_KEY) playable.push_back(entry);
    }
    if (!playable.empty()) playable.pop_back();  // the closing entry is never played
    CheckPads(playable, difficulty, report);
    report.playableNotes = static_cast<int>(playable.size());
    if (!playable.empty()) report.lastDue = playable.back().due;
    for (const Entry& entry : playable) {
        ++report.notesPerPad[static_cast<std::size_t>(PadOfKey(entry.key))];
        report.notes.push_back({PadOfKey(entry.key), entry.due});
    }
    return report;
}

void ChartChecker::CheckStages(const std::vector<Entry>& entries, const std::array<float, 3>& markerSeconds,
                               ChartReport& report) {
    std::vector<std::size_t> markers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].key == MARKER_KEY) markers.push_back(i);
    }
    if (markers.size() != 3) {
        report.violations.push_back(Format("%.0f stage markers, 3 expected", static_cast<double>(markers.size())));
        return;
    }
    if (entries.back().key == MARKER_KEY) {
        report.violations.push_back("no closing entry after the last stage");
        return;
    }
    // Stage s holds the entries between marker s-1 and marker s; stage 4 runs to the closing entry.
    const std::size_t bounds[5] = {0, markers[0] + 1, markers[1] + 1, markers[2] + 1, entries.size() - 1};
    for (int stage = 0; stage < 4; ++stage) {
        const std::size_t first = bounds[stage];
        const std::size_t end = stage < 3 ? markers[static_cast<std::size_t>(stage)] : bounds[4];
        if (first >= end) {
            report.violations.push_back(Format("stage %.0f has no note", stage + 1));
            return;
        }
        const double songStart =
            stage == 0 ? 0.0 : markerSeconds[static_cast<std::size_t>(stage - 1)] - ChartLimits::START_BEFORE_MARKER;
        if (entries[first].due < songStart + ChartLimits::STAGE_LEAD_IN - EPSILON) {
            report.violations.push_back(
                Format("stage %.0f's first note is due at %.3f s, less than 2.5 s after its start at %.3f s", stage + 1,
                       entries[first].due, songStart));
        }
        if (stage < 3) {
            const double nextStart = markerSeconds[static_cast<std::size_t>(stage)] - ChartLimits::START_BEFORE_MARKER;
            if (entries[end - 1].due > nextStart - ChartLimits::STAGE_LEAD_OUT + EPSILON) {
                report.violations.push_back(Format(
                    "stage %.0f's last note is due at %.3f s, less than 0.5 s before the next stage starts at %.3f s",
                    stage + 1, entries[end - 1].due, nextStart));
            }
        }
    }
    const Entry& closing = entries.back();
    const Entry& lastPlayable = entries[entries.size() - 2];
    if (lastPlayable.key == MARKER_KEY || closing.noteOn <= lastPlayable.noteOn) {
        report.violations.push_back(
            Format("the closing entry at %.3f s does not follow the last playable note", closing.noteOn));
    }
}

void ChartChecker::CheckPads(const std::vector<Entry>& playable, LevelsDifficulty difficulty, ChartReport& report) {
    std::array<double, PAD_COUNT> last;
    last.fill(-1e9);
    std::array<bool, PAD_COUNT> used{};
    for (const Entry& entry : playable) {
        const auto pad = static_cast<std::size_t>(PadOfKey(entry.key));
        used[pad] = true;
        const double gap = entry.due - last[pad];
        if (gap < ChartLimits::MIN_PAD_GAP - EPSILON) {
            report.violations.push_back(
                Format("pad %.0f has two notes %.3f s apart, due at %.3f s", static_cast<double>(pad), gap, entry.due));
        }
        last[pad] = entry.due;
    }
    const int padsUsed = static_cast<int>(std::count(used.begin(), used.end(), true));
    const int padsNeeded = difficulty == LevelsDifficulty::HARD ? PAD_COUNT : 4;
    if (padsUsed < padsNeeded) {
        report.violations.push_back(Format("uses %.0f pads, at least %.0f expected", padsUsed, padsNeeded));
    }
    const int limit = ChartLimits::MaxNotesPerWindow(difficulty);
    std::size_t end = 0;
    for (std::size_t start = 0; start < playable.size(); ++start) {
        end = std::max(end, start);
        while (end < playable.size() && playable[end].due < playable[start].due + ChartLimits::DENSITY_WINDOW - EPSILON)
            ++end;
        if (static_cast<int>(end - start) > limit) {
            report.violations.push_back(Format("%.0f notes in the 2 s from %.3f s, at most %.0f allowed",
                                               static_cast<double>(end - start), playable[start].due, limit));
            break;  // one report per chart is enough to find the stretch
        }
    }
}

}  // namespace assetgen
