// Song composition. Index: set-up of the tracks; sections and bars; the parts (bass, chords, pad,
// arpeggio, hits, lead); risers, stops before markers and the ending; helpers for harmony and time.
#include "tools/assetgen/song_composer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

using engine::midi::MidiEvent;

namespace {

constexpr std::array<int, 7> MINOR = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> MAJOR = {0, 2, 4, 5, 7, 9, 11};
// Notes end a little before their nominal end so a repeated key never overlaps itself.
constexpr double GAP_BEATS = 6.0 / SongComposer::PPQ;
constexpr double STOP_BEATS = 2.0;
constexpr double STEP = 0.25;  // one sixteenth, in beats

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int Clamp7(int value) { return std::clamp(value, 1, 127); }

// The degree nearest to `degree` that is a tone of the triad on `chord`.
int NearestChordTone(int degree, int chord) {
    for (int distance = 0; distance <= 3; ++distance) {
        for (int d : {degree - distance, degree + distance}) {
            const int rel = ((d - chord) % 7 + 7) % 7;
            if (rel == 0 || rel == 2 || rel == 4) return d;
        }
    }
    return degree;
}

}  // namespace

SongComposer::SongComposer(const LevelDesign& design, const SongStyle& style)
    : design(design), style(style), rng(design.seed) {}

ComposedSong SongComposer::Compose() {
    song = ComposedSong{};
    song.midi.format = 1;
    song.midi.division = PPQ;
    SetUpTracks();
    for (std::size_t i = 0; i + 1 < design.sections.size(); ++i) ComposeSection(i);
    for (double marker : design.markerBeats) StopSwell(marker);
    Ending(design.EndBeat());
    std::sort(song.hitBeats.begin(), song.hitBeats.end());
    song.hitBeats.erase(std::unique(song.hitBeats.begin(), song.hitBeats.end()), song.hitBeats.end());
    return song;
}

// --- set-up -----------------------------------------------------------------------------------

void SongComposer::SetUpTracks() {
    static const char* NAMES[PART_COUNT] = {"Bass", "Chords", "Pad", "Lead", "Arpeggio", "Hits", "Riser", "Noise"};
    const Instrument* instruments[PART_COUNT] = {&style.bass, &style.chords, &style.pad,   &style.lead,
                                                 &style.arp,  &style.hit,    &style.riser, &style.noise};

    engine::midi::MidiTrack tempo;
    tempo.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, design.song));
    tempo.push_back(MidiEvent::Tempo(0, design.MicrosPerQuarter()));
    tempo.push_back(MidiEvent::TimeSignature(0, 4, 2));
    static const char* KIND_NAMES[] = {"Intro", "Verse", "Build", "Drop", "Break", "Solo", "Outro", "End"};
    for (const Section& section : design.sections) {
        tempo.push_back(MidiEvent::TextMeta(Tick(section.startBeat), engine::midi::META_MARKER,
                                            KIND_NAMES[static_cast<int>(section.kind)]));
    }
    song.midi.tracks.push_back(std::move(tempo));

    for (int part = 0; part < PART_COUNT; ++part) {
        const Instrument& instrument = *instruments[part];
        const auto channel = static_cast<std::uint8_t>(part);
        engine::midi::MidiTrack track;
        track.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, NAMES[part]));
        track.push_back(MidiEvent::Control(0, channel, 0, 0));
        track.push_back(MidiEvent::Program(0, channel, static_cast<std::uint8_t>(instrument.program)));
        track.push_back(MidiEvent::Control(0, channel, 7, static_cast<std::uint8_t>(instrument.volume)));
        track.push_back(MidiEvent::Control(0, channel, 10, static_cast<std::uint8_t>(instrument.pan)));
        track.push_back(MidiEvent::Control(0, channel, 91, static_cast<std::uint8_t>(instrument.reverb)));
        track.push_back(MidiEvent::Control(0, channel, 93, static_cast<std::uint8_t>(instrument.chorus)));
        if (part == RISER) {
            // Pitch-bend range of an octave (registered parameter 0) so the riser can sweep up 12 semitones.
            track.push_back(MidiEvent::Control(0, channel, 101, 0));
            track.push_back(MidiEvent::Control(0, channel, 100, 0));
            track.push_back(MidiEvent::Control(0, channel, 6, 12));
            track.push_back(MidiEvent::Control(0, channel, 38, 0));
            track.push_back(MidiEvent::Control(0, channel, 101, 127));
            track.push_back(MidiEvent::Control(0, channel, 100, 127));
        }
        song.midi.tracks.push_back(std::move(track));
    }
}

// --- sections and bars ------------------------------------------------------------------------

void SongComposer::ComposeSection(std::size_t index) {
    const Section& section = design.sections[index];
    const double from = section.startBeat;
    const double to = design.sections[index + 1].startBeat;
    const SectionKind next = design.sections[index + 1].kind;
    const SectionStyle& look = style.For(section.kind);

    // A hit marks the start of every section after the intro: the change is heard at once.
    if (section.kind != SectionKind::Intro && !InStop(from)) {
        const int degree = DegreeAt(index, from);
        AddNote(HIT, from, 1.0, ScaleKey(degree, design.tonic + 12), 112);
        song.hitBeats.push_back(from);
    }
    for (double bar = std::floor(from / 4.0) * 4.0; bar < to; bar += 4.0) {
        const bool fillBar = bar + 4.0 >= to && next != section.kind && next != SectionKind::End &&
                             section.kind != SectionKind::Break && to - from >= 8.0;
        if (fillBar) song.fillBeats.push_back(bar);
        ComposeBar(index, bar, std::max(bar, from), std::min(bar + 4.0, to), fillBar);
    }
    if (look.lead) LeadSection(index, from, to);
    if (section.kind == SectionKind::Build) Riser(from, to);
}

void SongComposer::ComposeBar(std::size_t section, double barStart, double from, double to, bool fillBar) {
    const SectionKind kind = design.sections[section].kind;
    const SectionStyle& look = style.For(kind);
    const int degree = DegreeAt(section, barStart < from ? from : barStart);
    const int barInSection = static_cast<int>(std::floor((barStart - design.sections[section].startBeat) / 4.0 + 0.01));

    if (!look.bass.empty()) BassBar(look.bass, barStart, from, to, degree, fillBar);
    if (!look.chords.empty()) {
        const int center = design.tonic + 14 + 12 * style.chords.octave;
        const bool building = kind == SectionKind::Build;
        const int velocity =
            building ? 70 + static_cast<int>(30 * (barStart - design.sections[section].startBeat) / 16.0) : 92;
        PatternPart(CHORDS, look.chords, barStart, from, to, ChordKeys(degree, center, style.powerChords), velocity);
    }
    if (look.pad) PadBar(from, to, degree, kind == SectionKind::Break ? 84 : 64);
    if (look.arp) ArpBar(barStart, from, to, degree);
    if (!look.hits.empty()) HitsBar(look.hits, barInSection, barStart, from, to, degree);
}

// --- parts --------------------------------------------------------------------------------------

void SongComposer::PatternPart(Part part, const std::string& pattern, double barStart, double from, double to,
                               const std::vector<int>& keys, int velocity) {
    const int steps = static_cast<int>(std::min<std::size_t>(pattern.size(), 16));
    for (int s = 0; s < steps; ++s) {
        if (pattern[s] != 'x') continue;
        int length = 1;
        while (s + length < steps && pattern[s + length] == '-') ++length;
        const double start = barStart + s * STEP;
        if (start < from || start >= to) continue;
        const double beats = pattern[s + 1 < steps ? s + 1 : s] == '-' ? length * STEP : STEP * 0.8;
        const int accent = (s % 4 == 0) ? 8 : 0;
        for (int key : keys) AddNote(part, start, std::min(beats, to - start), key, velocity + accent + rng.Int(-5, 5));
    }
}

void SongComposer::BassBar(const std::string& pattern, double barStart, double from, double to, int degree,
                           bool fillBar) {
    const int root = BassRoot(degree);
    const int third = root + (ScaleKey(degree + 2, 0) - ScaleKey(degree, 0));
    for (int s = 0; s < 16 && s < static_cast<int>(pattern.size()); ++s) {
        if (fillBar && s >= 8) break;
        const char c = pattern[s];
        if (c == '.' || c == '-') continue;
        int length = 1;
        while (s + length < 16 && pattern[s + length] == '-') ++length;
        const int key = c == 'o' ? root + 12 : c == '5' ? root + 7 : c == '3' ? third : root;
        const double start = barStart + s * STEP;
        if (start < from || start >= to) continue;
        AddNote(BASS, start, std::min(length * STEP, to - start), key, 96 + (s % 4 == 0 ? 10 : 0) + rng.Int(-6, 6));
    }
    if (!fillBar) return;
    // The fill: a run down the scale on the last two beats, leading into the next section.
    for (int i = 0; i < 4; ++i) {
        const double start = barStart + 2.0 + i * 0.5;
        if (start < from || start >= to) continue;
        AddNote(BASS, start, 0.5, BassRoot(degree) + ScaleKey(degree + 4 - i, 0) - ScaleKey(degree, 0), 104);
    }
}

void SongComposer::ArpBar(double barStart, double from, double to, int degree) {
    const int center = design.tonic + 12 + 12 * style.arp.octave;
    std::vector<int> tones = ChordKeys(degree, center, false);
    std::sort(tones.begin(), tones.end());
    tones.push_back(tones.front() + 12);
    const double step = 4.0 / style.arpStepsPerBar;
    for (int s = 0; s < style.arpStepsPerBar; ++s) {
        const double start = barStart + s * step;
        if (start < from || start >= to) continue;
        const int key = tones[static_cast<std::size_t>(s) % tones.size()];
        AddNote(ARP, start, step * 0.7, key, 78 + (s % 4 == 0 ? 12 : 0) + rng.Int(-4, 4));
    }
}

void SongComposer::PadBar(double from, double to, int degree, int velocity) {
    const int center = design.tonic + 12 + 12 * style.pad.octave;
    for (int key : ChordKeys(degree, center, false)) AddNote(PAD, from, to - from, key, velocity);
}

void SongComposer::HitsBar(const std::string& pattern, int barInSection, double barStart, double from, double to,
                           int degree) {
    const int bars = std::max<int>(1, static_cast<int>(pattern.size() / 16));
    // Bars before a section's start count backwards; keep the pattern index inside the pattern.
    const int offset = (((barInSection % bars) + bars) % bars) * 16;
    for (int s = 0; s < 16; ++s) {
        if (offset + s >= static_cast<int>(pattern.size()) || pattern[offset + s] != 'x') continue;
        const double start = barStart + s * STEP;
        if (start < from || start >= to || InStop(start)) continue;
        AddNote(HIT, start, 0.5, ScaleKey(degree, design.tonic + 12), 108 + rng.Int(-4, 4));
        song.hitBeats.push_back(start);
    }
}

void SongComposer::LeadSection(std::size_t section, double from, double to) {
    const SectionKind kind = design.sections[section].kind;
    const bool solo = kind == SectionKind::Solo;
    Rng motifRng(design.seed * 31 + section * 977 + 7);

    // A two-bar motif (start step, length in steps, move in scale steps), and a variation of its
    // second half; the phrase of four bars is the motif then the variation.
    struct Note {
        int step, length, move;
    };
    auto makeMotif = [&](int fromStep, std::vector<Note> notes) {
        const std::array<int, 6> longLengths = {2, 2, 4, 4, 3, 6};
        const std::array<int, 6> shortLengths = {1, 2, 2, 1, 3, 2};
        const bool dense = solo || style.leadNotesPerBar >= 5;
        int step = fromStep;
        while (step < 32) {
            if (motifRng.Chance(dense ? 0.12 : 0.25)) {
                step += 2;
                continue;
            }
            const int length = dense ? shortLengths[motifRng.Int(0, 5)] : longLengths[motifRng.Int(0, 5)];
            notes.push_back({step, std::min(length, 32 - step), motifRng.Int(-2, 2)});
            step += length;
        }
        return notes;
    };
    const std::vector<Note> motif = makeMotif(0, {});
    std::vector<Note> head;
    for (const Note& n : motif) {
        if (n.step < 20) head.push_back(n);
    }
    const std::vector<Note> variation = makeMotif(20, head);

    const int base = design.tonic + 12 + 12 * style.lead.octave;
    const double phraseStart = std::ceil(from / 4.0) * 4.0;
    int degree = 4;
    for (double phrase = phraseStart; phrase < to; phrase += 16.0) {
        for (int half = 0; half < 2; ++half) {
            const std::vector<Note>& notes = half == 0 ? motif : variation;
            for (const Note& n : notes) {
                const double start = phrase + half * 8.0 + n.step * STEP;
                if (start >= to - 0.5) continue;
                const int chord = DegreeAt(section, start);
                degree = std::clamp(degree + n.move, -2, 11);
                if (n.step % 8 == 0) {
                    degree = NearestChordTone(degree, chord);  // strong beats land on a chord tone
                } else if (solo) {
                    // The guitar solo keeps to the minor pentatonic scale.
                    const int rel = ((degree % 7) + 7) % 7;
                    if (rel == 1 || rel == 5) degree += n.move >= 0 ? 1 : -1;
                }
                const double length = std::min(n.length * STEP * 0.95, to - start);
                AddNote(LEAD, start, length, ScaleKey(degree, base), 96 + (n.step % 4 == 0 ? 10 : 0) + rng.Int(-6, 6));
            }
        }
    }
}

// --- risers, stops, ending --------------------------------------------------------------------

void SongComposer::Riser(double from, double to) {
    const double length = to - from;
    if (length < 4.0) return;
    AddNote(NOISE, from, length, 60, 100);
    const int key = ScaleKey(0, design.tonic + 12);
    AddNote(RISER, from, length, key, 90);
    for (double beat = from; beat < to; beat += 0.25) {
        const double progress = (beat - from) / length;
        AddControl(NOISE, beat, 11, 20 + static_cast<int>(107 * progress * progress));
        AddControl(RISER, beat, 11, 40 + static_cast<int>(87 * progress));
        song.midi.tracks[1 + RISER].push_back(
            MidiEvent::PitchBend(Tick(beat), RISER, static_cast<std::uint16_t>(8192 + 8191 * progress * progress)));
    }
    song.midi.tracks[1 + RISER].push_back(MidiEvent::PitchBend(Tick(to), RISER, 8192));
    AddControl(NOISE, to, 11, 127);
    AddControl(RISER, to, 11, 127);
}

void SongComposer::StopSwell(double marker) {
    // The rhythm rests for two beats before a stage begins; a noise swell fills the gap.
    const double from = marker - STOP_BEATS;
    AddNote(NOISE, from, STOP_BEATS, 72, 90);
    for (double beat = from; beat < marker; beat += 0.125) {
        AddControl(NOISE, beat, 11, 30 + static_cast<int>(97 * (beat - from) / STOP_BEATS));
    }
    AddControl(NOISE, marker, 11, 127);
}

void SongComposer::Ending(double beat) {
    const int degree = 0;  // home: the tonic chord
    const double hold = 6.0;
    AddNote(BASS, beat, hold, BassRoot(degree), 110);
    for (int key : ChordKeys(degree, design.tonic + 14 + 12 * style.chords.octave, style.powerChords)) {
        AddNote(CHORDS, beat, hold, key, 105);
    }
    for (int key : ChordKeys(degree, design.tonic + 12 + 12 * style.pad.octave, false))
        AddNote(PAD, beat, hold, key, 90);
    AddNote(LEAD, beat, hold, ScaleKey(7, design.tonic + 12 + 12 * style.lead.octave), 100);
    AddNote(HIT, beat, 1.0, ScaleKey(degree, design.tonic + 12), 120);
    song.hitBeats.push_back(beat);
}

// --- helpers ----------------------------------------------------------------------------------

void SongComposer::AddNote(Part part, double startBeat, double lengthBeats, int key, int velocity) {
    const bool rhythmic = part != PAD && part != NOISE && part != RISER;
    if (rhythmic) {
        if (InStop(startBeat)) return;
        lengthBeats = std::min(lengthBeats, StopStartAfter(startBeat) - startBeat);
    }
    const double length = std::max(lengthBeats - GAP_BEATS, 0.05);
    if (key < 0 || key > 127) return;
    const auto channel = static_cast<std::uint8_t>(part);
    engine::midi::MidiTrack& track = song.midi.tracks[1 + part];
    track.push_back(MidiEvent::NoteOn(Tick(startBeat), channel, static_cast<std::uint8_t>(key),
                                      static_cast<std::uint8_t>(Clamp7(velocity))));
    track.push_back(MidiEvent::NoteOff(Tick(startBeat + length), channel, static_cast<std::uint8_t>(key)));
}

void SongComposer::AddControl(Part part, double beat, int controller, int value) {
    song.midi.tracks[1 + part].push_back(MidiEvent::Control(Tick(beat), static_cast<std::uint8_t>(part),
                                                            static_cast<std::uint8_t>(controller),
                                                            static_cast<std::uint8_t>(std::clamp(value, 0, 127))));
}

bool SongComposer::InStop(double beat) const {
    for (double marker : design.markerBeats) {
        if (beat >= marker - STOP_BEATS - 1e-9 && beat < marker - 1e-9) return true;
    }
    return false;
}

double SongComposer::StopStartAfter(double beat) const {
    double next = 1e9;
    for (double marker : design.markerBeats) {
        if (marker - STOP_BEATS > beat) next = std::min(next, marker - STOP_BEATS);
    }
    return next;
}

int SongComposer::DegreeAt(std::size_t section, double beat) const {
    const std::vector<int>& progression = style.ProgressionFor(design.sections[section].kind);
    const double firstBar = std::ceil(design.sections[section].startBeat / 4.0 - 1e-9) * 4.0;
    if (beat < firstBar) return progression.front();  // a pickup before the first full bar
    const auto bar = static_cast<std::size_t>((beat - firstBar) / 4.0 + 1e-9);
    return progression[bar % progression.size()];
}

int SongComposer::ScaleKey(int degree, int base) const {
    const std::array<int, 7>& scale = style.minor ? MINOR : MAJOR;
    const int octave = FloorDiv(degree, 7);
    return base + 12 * octave + scale[static_cast<std::size_t>(degree - 7 * octave)];
}

std::vector<int> SongComposer::ChordKeys(int degree, int center, bool power) const {
    if (power) {
        int root = ScaleKey(degree, design.tonic);
        while (root >= design.tonic + 10) root -= 12;
        return {root, root + 7, root + 12};
    }
    std::vector<int> keys;
    const int count = style.sevenths ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        int key = ScaleKey(degree + 2 * i, design.tonic);
        while (key < center - 5) key += 12;
        while (key >= center + 7) key -= 12;
        keys.push_back(key);
    }
    return keys;
}

int SongComposer::BassRoot(int degree) const {
    int root = ScaleKey(degree, design.tonic) + 12 * style.bass.octave;
    while (root >= design.tonic - 2 + 12 * style.bass.octave) root -= 12;
    while (root < design.tonic - 14 + 12 * style.bass.octave) root += 12;
    return root;
}

std::uint64_t SongComposer::Tick(double beat) const { return static_cast<std::uint64_t>(std::llround(beat * PPQ)); }

}  // namespace assetgen
