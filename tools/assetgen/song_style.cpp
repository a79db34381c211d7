/*
 * Builds the instrument, chord and rhythm tables for the five venue styles as plain data, keeping
 * no state between calls. SongStyle::Of picks a builder, which starts from the header's defaults,
 * overrides instruments, densities and progressions, then fills one slot per section kind through
 * Set. Code that uses the result looks up a slot by kind and asks ProgressionFor for the degrees
 * that go with it. The initialisers are positional, so reordering the fields of Instrument or
 * SectionStyle would change what these numbers and flags mean.
 */
#include "tools/assetgen/song_style.h"

namespace assetgen {

namespace {

using K = SectionKind;

// The braces at the calls fill bass, chords and hits, then the pad, lead and arp flags. A kind
// left unset keeps empty patterns and false flags; setting one twice keeps the last.
void Set(SongStyle& style, K kind, SectionStyle section) { style.sections[static_cast<int>(kind)] = section; }

// Distorted power chords over a picked bass, a rock organ underneath, an overdriven lead.
SongStyle GarageRock() {
    SongStyle s;
    // The order is program, volume, pan, reverb, chorus, octave, and values left out keep their
    // defaults, here chorus 0 and octave 0. Programs count from 0, so 34 is the picked bass that
    // 1-based General MIDI charts list as 35.
    s.bass = {34, 104, 64, 20};
    s.chords = {30, 84, 44, 30, 0};
    s.pad = {18, 56, 84, 40};
    s.lead = {29, 88, 72, 45, 0, 1};
    s.arp = {27, 70, 54, 50};
    s.hit = {62, 92, 64, 50};
    s.riser = {30, 70, 64, 40};
    s.noise = {122, 70, 64, 60};
    s.powerChords = true;
    s.arpStepsPerBar = 8;
    s.leadNotesPerBar = 5;
    s.verseProgression = {0, 0, 6, 5};  // Em Em D C
    s.dropProgression = {0, 5, 2, 6};   // Em C G D
    s.breakProgression = {5, 6, 0, 0};  // C D Em Em
    Set(s, K::Intro,
        {"x.x.x.x.x.x.x.x.", "x-.x-.x-x-.x-.x-", "x...............................................................",
         false, false, false});
    Set(s, K::Verse,
        {"x.x.x.x.x.x.x.x.", "x.xx.xx.x.xx.xx.", "x...............................................................",
         false, false, true});
    Set(s, K::Drop,
        {"xxxxxxxxxxxxoxox", "x-x-x-x-x-x-x-x-", "x...............................x...............................",
         true, true, false});
    // An 'x' with seven holds lasts eight sixteenths, so the bass plays two half notes a bar under
    // one whole-bar chord.
    Set(s, K::Break, {"x-------x-------", "x---------------", "", true, false, true});
    Set(s, K::Build, {"xxxxxxxxxxxxxxxx", "x.x.x.x.x.x.x.x.", "x...............", false, false, false});
    Set(s, K::Solo,
        {"x.x.x.xoxox.x.x.", "x-.x-.x-x-.x-.x-", "x...............................................................",
         true, true, false});
    Set(s, K::Outro, {"x.x.x.x.x.x.x.x.", "x.xx.xx.x.xx.xx.", "", true, false, false});
    return s;
}

// Saw stabs and a bouncing synth bass, square lead, warm pad in the breaks.
SongStyle PartyElectro() {
    SongStyle s;
    s.bass = {38, 104, 64, 10};
    s.chords = {81, 72, 64, 40, 20};
    s.pad = {89, 78, 64, 70, 30};
    s.lead = {80, 80, 70, 50, 20, 1};
    s.arp = {81, 56, 40, 60, 30, 1};
    s.hit = {55, 84, 64, 50};
    s.riser = {81, 66, 64, 60, 30};
    s.noise = {122, 80, 64, 60};
    s.leadNotesPerBar = 5;
    s.verseProgression = {0, 5, 2, 6};  // Fm Db Ab Eb
    s.dropProgression = {0, 5, 2, 6};
    s.breakProgression = {5, 6, 0, 0};
    Set(s, K::Intro, {"", "", "", true, false, true});
    Set(s, K::Verse,
        {"..x...x...x...xo", "", "x...............................................................", true, false,
         true});
    Set(s, K::Build, {"x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", "", true, false, true});
    Set(s, K::Drop,
        {"xoxoxoxoxoxoxoxo", "..x..x..x...x...", "x.................................x...x.......................x.",
         false, true, true});
    Set(s, K::Break, {"", "", "", true, true, false});
    Set(s, K::Solo, {"xoxoxoxoxoxoxoxo", "..x..x..x...x...", "x...............", false, true, true});
    Set(s, K::Outro, {"..x...x...x...x.", "", "", true, false, true});
    return s;
}

// Piano stabs on the off-beats, an organ hit, strings and a round offbeat bass: a club groove.
SongStyle ClubHouse() {
    SongStyle s;
    s.bass = {39, 104, 64, 10, 0, 0};
    s.chords = {1, 84, 70, 50, 10, -1};
    s.pad = {48, 66, 64, 70};
    s.lead = {81, 70, 60, 50, 30, 0};
    s.arp = {11, 60, 44, 60, 0, 1};
    s.hit = {17, 84, 64, 50};
    s.riser = {81, 60, 64, 60, 30};
    s.noise = {122, 80, 64, 60};
    s.sevenths = true;
    s.arpStepsPerBar = 8;
    s.leadNotesPerBar = 3;
    s.verseProgression = {0, 3, 6, 2};  // Dm7 Gm7 C7 F7
    s.dropProgression = {0, 3, 6, 2};
    // In D minor this is Bb, C, F, F: the break settles on the third degree, not on the tonic as
    // the {5, 6, 0, 0} breaks do.
    s.breakProgression = {5, 6, 2, 2};
    Set(s, K::Intro, {"", "..x.....x.x.....", "", true, false, false});
    // Each bass note starts halfway through a beat and lasts two sixteenths, except the last: step
    // 15 plays the fifth, which cuts the root at step 14 to one.
    Set(s, K::Verse, {"..x-..x-..x-..x5", "...x..x....x..x.", "", true, false, true});
    Set(s, K::Build, {"..x...x...x...x.", "x.x.x.x.x.x.x.x.", "", true, false, false});
    // The hit pattern is 32 steps, two bars long. Hits fall on steps 3 and 11, then on 19 and 26,
    // which are steps 3 and 10 of the second bar, so the last one comes a sixteenth early.
    Set(s, K::Drop, {"..x-..x-..x-.ox5", "..x..x.x..x..x..", "...x.......x.......x......x.....", true, true, false});
    Set(s, K::Break, {"", "x---------------", "", true, true, true});
    Set(s, K::Solo, {"..x-..x-..x-..x5", "..x..x.x..x..x..", "...x............", true, true, false});
    Set(s, K::Outro, {"..x-..x-..x-..x-", "...x..x....x..x.", "", true, false, false});
    return s;
}

// A rolling sixteenth bass, dark pad sweeps, short polysynth stabs and an acid-coloured lead.
SongStyle Techno() {
    SongStyle s;
    s.bass = {38, 100, 64, 10, 0, 0};
    s.chords = {90, 70, 64, 60, 20};
    s.pad = {95, 74, 64, 80, 40};
    s.lead = {87, 74, 70, 40, 20, 1};
    s.arp = {81, 54, 50, 60, 20, 1};
    s.hit = {55, 86, 64, 60};
    s.riser = {81, 66, 64, 60, 30};
    s.noise = {122, 84, 64, 60};
    s.leadNotesPerBar = 4;
    s.verseProgression = {0, 0, 0, 1};  // Am Am Am Bdim: a droning minor with a lift
    s.dropProgression = {0, 0, 5, 6};
    s.breakProgression = {5, 5, 6, 6};
    Set(s, K::Intro, {".xxx.xxx.xxx.xxx", "", "", true, false, false});
    // The chord string covers two bars with stabs at steps 0 and 11, so the second bar has none,
    // while the one-bar bass pattern plays in both.
    Set(s, K::Verse,
        {".xxx.xxx.xxx.xox", "x..........x....................", "x...............................", true, false,
         true});
    Set(s, K::Build, {".xxx.xxx.xxx.xxx", "x.x.x.x.x.x.x.x.", "", true, false, true});
    Set(s, K::Drop, {".xxx.xxx.xxx.xox", "x.....x.....x...", "x.........x.....", false, true, true});
    Set(s, K::Break, {"", "", "", true, true, false});
    Set(s, K::Solo, {".xxx.xxx.xxx.xox", "x.....x.....x...", "x.........x.....", false, true, true});
    Set(s, K::Outro, {".xxx.xxx.xxx.xxx", "", "", true, false, false});
    return s;
}

// Trance with an island accent: steel-drum arpeggios, a choir pad, gated saw chords in the drops.
SongStyle IslandTrance() {
    SongStyle s;
    s.bass = {38, 100, 64, 10, 0, 0};
    s.chords = {81, 66, 64, 60, 40};
    s.pad = {91, 76, 64, 80, 40};
    s.lead = {81, 80, 64, 60, 40, 1};
    s.arp = {114, 74, 44, 60, 0, 0};
    s.hit = {55, 84, 64, 60};
    s.riser = {81, 66, 64, 60, 30};
    s.noise = {122, 84, 64, 70};
    s.leadNotesPerBar = 4;
    s.verseProgression = {0, 5, 2, 6};  // Bm G D A
    s.dropProgression = {0, 5, 2, 6};
    s.breakProgression = {5, 6, 0, 0};
    Set(s, K::Intro, {"", "", "", true, false, true});
    Set(s, K::Verse,
        {"..x...x...x...x.", "", "x...............................................................", true, false,
         true});
    Set(s, K::Build, {".xxx.xxx.xxx.xxx", "x.x.x.x.x.x.x.x.", "", true, false, true});
    // The chord gate groups the sixteen steps as 3+3+3+3+2+2, with two strikes in each group of
    // three and one in each group of two.
    Set(s, K::Drop,
        {".xxx.xxx.xxx.xxx", "xx.xx.xx.xx.x.x.", "x...............................x.....................x.........",
         true, true, true});
    Set(s, K::Break, {"", "", "", true, true, true});
    Set(s, K::Solo, {".xxx.xxx.xxx.xxx", "xx.xx.xx.xx.x.x.", "x...............", true, true, true});
    Set(s, K::Outro, {"..x...x...x...x.", "", "", true, false, true});
    return s;
}

}  // namespace

// Solo shares the drop chords and Build the break chords; the remaining kinds use the verse
// chords. The reference points into this SongStyle, so keep the object alive while using it: on a
// temporary returned by Of it dangles once the statement ends.
const std::vector<int>& SongStyle::ProgressionFor(SectionKind kind) const {
    if (kind == SectionKind::Drop || kind == SectionKind::Solo) return dropProgression;
    if (kind == SectionKind::Break || kind == SectionKind::Build) return breakProgression;
    return verseProgression;
}

SongStyle SongStyle::Of(Style style) {
    switch (style) {
        case Style::GarageRock: return GarageRock();
        case Style::PartyElectro: return PartyElectro();
        case Style::ClubHouse: return ClubHouse();
        case Style::Techno: return Techno();
        case Style::IslandTrance: return IslandTrance();
    }
    // Reached only by a value outside the cases above. Leaving out a default label lets compilers
    // that check enum switches warn about a newly added style, which would otherwise sound like
    // garage rock.
    return GarageRock();
}

}  // namespace assetgen
