// GmDrumMap: which of the six pads a General MIDI percussion key plays. Kits and drum charts both
// speak General MIDI, so one table serves every place that turns drum notes into pad hits.
#pragma once

class GmDrumMap {
public:
    static constexpr int KICK = 0, SNARE = 1, HIHAT = 2, TOM = 3, CRASH = 4, COMPUTER = 5;

    // Kick 35/36, snares 37/38/40, hi-hats 42/44/46, toms 41/43/45/47/48/50, crashes 49/52/55/57;
    // rides and every other key fall to the computer pad.
    static int PadOfKey(int key) {
        switch (key) {
            case 35: case 36: return KICK;
            case 37: case 38: case 40: return SNARE;
            case 42: case 44: case 46: return HIHAT;
            case 41: case 43: case 45: case 47: case 48: case 50: return TOM;
            case 49: case 52: case 55: case 57: return CRASH;
            default: return COMPUTER;
        }
    }
    // A key that stands for each pad when a chart is written back as General MIDI.
    static int KeyOfPad(int pad) {
        constexpr int KEYS[] = {36, 38, 42, 45, 49, 51};
        return pad >= 0 && pad < 6 ? KEYS[pad] : 51;
    }
};
