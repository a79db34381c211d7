#include "tools/assetgen/jingle_composer.h"

namespace assetgen {

MidiSketch JingleComposer::Win() {
    // A bright fanfare: a rising arpeggio in C major, then the chord held, with a sparkle on top.
    MidiSketch s(150);
    s.Instrument(0, 61, 110, 60);  // brass section
    s.Instrument(1, 81, 80, 60, 30);
    s.Instrument(2, 9, 90, 70);  // glockenspiel
    s.Instrument(3, 38, 100, 30);
    const int arpeggio[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) {
        s.Note(0, i * 0.33, 0.33, arpeggio[i], 100 + 5 * i);
        s.Note(1, i * 0.33, 0.33, arpeggio[i] + 12, 85);
    }
    s.Chord(0, 1.33, 2.6, {60, 64, 67, 72}, 118);
    s.Chord(1, 1.33, 2.6, {72, 76, 79}, 95);
    s.Note(3, 1.33, 2.6, 36, 112);
    for (int i = 0; i < 4; ++i) s.Note(2, 1.5 + i * 0.25, 0.5, 84 + arpeggio[i] - 60, 90);
    return s;
}

MidiSketch JingleComposer::Lose() {
    // "Wah, wah, wah, waaah": a trombone stepping down, the last note wobbling away.
    MidiSketch s(100);
    s.Instrument(0, 57, 112, 50);
    s.Instrument(1, 58, 80, 50);  // tuba underneath
    const int keys[] = {55, 54, 53};
    for (int i = 0; i < 3; ++i) {
        s.Note(0, i * 1.0, 0.9, keys[i], 100);
        s.Note(1, i * 1.0, 0.9, keys[i] - 12, 85);
    }
    s.Note(0, 3.0, 2.4, 52, 104);
    s.Note(1, 3.0, 2.4, 40, 90);
    for (int i = 0; i < 16; ++i) s.Bend(0, 3.3 + i * 0.12, (i % 2 == 0 ? -0.25 : 0.05) - 0.02 * i);
    s.Bend(0, 5.6, 0);
    return s;
}

MidiSketch JingleComposer::Splash() {
    // The logo sting: a pad swelling under a bell motif, closed by a bright hit.
    MidiSketch s(120);
    s.Instrument(0, 89, 90, 80, 40);  // warm pad
    s.Instrument(1, 98, 96, 80, 20);  // crystal bells
    s.Instrument(2, 55, 96, 70);      // orchestra hit
    s.Instrument(3, 38, 100, 30);
    s.Control(0, 0, 11, 30);
    for (int i = 1; i <= 12; ++i) s.Control(0, i * 0.25, 11, 30 + i * 8);
    s.Chord(0, 0, 6.0, {52, 59, 64, 68}, 90);
    const int motif[] = {76, 83, 80, 88};
    for (int i = 0; i < 4; ++i) s.Note(1, 0.5 + i * 0.5, 1.2, motif[i], 95);
    s.Note(2, 3.0, 1.0, 64, 115);
    s.Note(3, 3.0, 3.0, 40, 112);
    s.Chord(1, 3.0, 3.0, {76, 80, 83}, 100);
    return s;
}

MidiSketch JingleComposer::MenuLoop(int cycles) {
    // Laid-back club music in A minor: pad, plucked arpeggio, round bass and a soft lead phrase.
    MidiSketch s(MENU_BPM);
    s.Instrument(0, 89, 80, 70, 30);       // pad
    s.Instrument(1, 5, 74, 60, 20, 44);    // electric piano arpeggio
    s.Instrument(2, 38, 96, 20);           // bass
    s.Instrument(3, 80, 66, 60, 30, 84);   // soft square lead
    const int roots[] = {57, 53, 48, 55};  // Am F C G
    const int chords[4][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    const int melody[8][2] = {{76, 0}, {74, 2}, {72, 3}, {74, 4}, {76, 6}, {79, 8}, {76, 10}, {74, 12}};
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const double base = cycle * MENU_LOOP_BEATS;
        for (int bar = 0; bar < 8; ++bar) {
            const int c = bar / 2 % 4;
            const double start = base + bar * 4.0;
            if (bar % 2 == 0) {
                for (int key : chords[c]) s.Note(0, start, 8.0, key, 70);
            }
            for (int step = 0; step < 8; ++step) {
                s.Note(1, start + step * 0.5, 0.45, chords[c][step % 3] + (step >= 4 ? 12 : 0),
                       70 + (step % 2 == 0 ? 10 : 0));
            }
            for (double beat : {0.0, 1.5, 2.5, 3.0}) s.Note(2, start + beat, 0.45, roots[c] - 24, 100);
            if (bar == 4 || bar == 5) {
                for (const auto& note : melody) {
                    if ((note[1] < 8) == (bar == 4)) s.Note(3, start + (note[1] % 8) * 0.5, 0.9, note[0], 84);
                }
            }
        }
    }
    return s;
}

}  // namespace assetgen
