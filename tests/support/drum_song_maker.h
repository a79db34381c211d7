// DrumSongMaker: songs with a known drum part, written as MIDI here and rendered with FluidSynth, so
// the automatic charter can be measured against the notes that were actually played. Each style is
// unlike the game's own songs (swing, shuffle, half-time, funk with ghost notes, a rock beat with
// fills and a tempo change, a march, a bossa nova, a reggae one-drop, one song with no drums) and
// three with the many instruments of a full band and bars without drums (a pop ballad, ska with
// horns, a country train beat).
// The soundfont is one the content generator never uses, so nothing is tuned to the game's own
// drum sounds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/midi/midi_file.h"
#include "engine/midi/midi_sequence.h"
#include "src/songs/auto_charter.h"
#include "tools/assetgen/fluid_renderer.h"

namespace drumsongs {

// The drum a played note counts as. Ride cymbals count as hi-hat: the charter puts the song's
// timekeeping cymbal on the hi-hat pad.
enum Drum { KICK = 0, SNARE = 1, HIHAT = 2, TOM = 3, CRASH = 4, NONE = -1 };

inline Drum DrumOfKey(int key) {
    switch (key) {
        case 35: case 36: return KICK;
        case 37: case 38: case 40: return SNARE;
        case 42: case 44: case 46: case 51: case 59: return HIHAT;
        case 41: case 43: case 45: case 47: case 48: case 50: return TOM;
        case 49: case 52: case 55: case 57: return CRASH;
        default: return NONE;
    }
}

struct PlayedHit {
    double time = 0;
    Drum drum = NONE;
    int velocity = 0;
};

struct RenderedSong {
    std::string name;
    MonoAudio audio;
    std::vector<PlayedHit> hits;       // the drum part, in time order
    std::vector<double> beats;         // the true quarter-note beats
    std::vector<double> bars;          // the true bar lines
    std::vector<std::pair<double, double>> tempos;  // (seconds, beats a minute) where each tempo starts
};

// A small deterministic generator, so every build renders the same songs.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    double Uniform() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    }
    int Between(int low, int high) { return low + static_cast<int>(Uniform() * (high - low + 1)) % (high - low + 1); }
    bool Chance(double p) { return Uniform() < p; }

private:
    std::uint32_t state;
};

class SongWriter {
public:
    static constexpr int PPQ = 480;

    explicit SongWriter(std::uint32_t seed) : dice(seed) {
        file.format = 1;
        file.division = PPQ;
        file.tracks.resize(2);  // tempo, drums; instruments add their own
    }
    void Tempo(double beat, double bpm) {
        file.tracks[0].push_back(engine::midi::MidiEvent::Tempo(Tick(beat), static_cast<std::uint32_t>(std::lround(60e6 / bpm))));
    }
    void Program(int channel, int program) { Track(channel).push_back(engine::midi::MidiEvent::Program(0, static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(program))); }
    // A drum note, a little early or late as a drummer plays it; the answer is the played time.
    void Drum(double beat, int key, int velocity, int jitterTicks = 6) {
        const double played = std::max(0.0, beat + dice.Between(-jitterTicks, jitterTicks) / static_cast<double>(PPQ));
        Note(9, played, 0.1, key, std::clamp(velocity + dice.Between(-6, 6), 1, 127));
    }
    void Note(int channel, double beat, double lengthBeats, int key, int velocity) {
        auto& track = Track(channel);
        track.push_back(engine::midi::MidiEvent::NoteOn(Tick(beat), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(velocity)));
        track.push_back(engine::midi::MidiEvent::NoteOff(Tick(beat + lengthBeats), static_cast<std::uint8_t>(channel), static_cast<std::uint8_t>(key)));
    }
    void Chord(int channel, double beat, double lengthBeats, std::initializer_list<int> keys, int velocity) {
        for (int key : keys) Note(channel, beat, lengthBeats, key, velocity);
    }
    Dice& Random() { return dice; }

    // Renders the song at `sampleRate` and reads its drum part and beat grid back from the same
    // sequence the synthesiser played.
    RenderedSong Render(const std::string& name, double beatsLong, const std::string& soundfont, int sampleRate,
                        std::string& error) {
        RenderedSong song;
        song.name = name;
        for (auto& track : file.tracks) {
            std::stable_sort(track.begin(), track.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
        }
        const auto sequence = engine::midi::MidiSequence::Build(file, sampleRate);
        assetgen::FluidOptions options;
        options.sampleRate = sampleRate;
        options.reverbLevel = 0.3;
        assetgen::FluidRenderer renderer(options);
        // "instruments.sf2,kit.sf2" plays the drums on the first preset of a drum-kit soundfont.
        // The kit is loaded first so that the instruments' program changes find the other font.
        const std::size_t comma = soundfont.find(',');
        int kit = -1;
        if (comma != std::string::npos) {
            kit = renderer.LoadSoundfont(soundfont.substr(comma + 1), error);
            if (kit < 0) return song;
        }
        const int font = renderer.LoadSoundfont(soundfont.substr(0, comma), error);
        if (font < 0) return song;
        if (kit >= 0) renderer.SelectPreset(9, kit, 0, 0);
        else renderer.SelectPreset(9, font, 128, 0);
        const assetgen::AudioBuffer stereo = renderer.Render(sequence.Events(), 2.0);
        song.audio.sampleRate = sampleRate;
        song.audio.samples.resize(stereo.Frames());
        for (std::size_t f = 0; f < stereo.Frames(); ++f) {
            float sum = 0;
            for (int c = 0; c < stereo.channels; ++c) sum += stereo.At(f, c);
            song.audio.samples[f] = sum / static_cast<float>(std::max(1, stereo.channels));
        }
        for (const auto& e : sequence.Events()) {
            if (e.event.IsNoteOn() && e.event.channel == 9 && DrumOfKey(e.event.data1) != NONE) {
                song.hits.push_back({sequence.Seconds(e.sampleTime), DrumOfKey(e.event.data1), e.event.data2});
            }
        }
        // The beat grid from the tempo map: seconds of every whole beat, timed the way the sequence
        // times its events (every gap between two events rounded down to whole samples), since that
        // is when the synthesiser played them; in a busy song the rounding adds up to tens of ms.
        const auto& played = sequence.Events();
        auto playedAt = [&](std::uint64_t beatTick, std::uint32_t micros) {
            const auto after = std::upper_bound(played.begin(), played.end(), beatTick,
                                                [](std::uint64_t t, const auto& e) { return t < e.tick; });
            if (after == played.begin()) return -1.0;
            const auto& anchor = *std::prev(after);
            return sequence.Seconds(anchor.sampleTime + engine::midi::MidiSequence::TicksToSamples(
                                                            beatTick - anchor.tick, micros, PPQ, sampleRate));
        };
        std::map<std::uint64_t, std::uint32_t> tempo{{0, 500000}};
        for (const auto& e : file.tracks[0]) if (e.IsTempo()) tempo[e.tick] = e.MicrosPerQuarter();
        double seconds = 0;
        std::uint64_t tick = 0;
        for (auto it = tempo.begin(); it != tempo.end(); ++it) {
            const auto next = std::next(it);
            const std::uint64_t end = next == tempo.end() ? static_cast<std::uint64_t>(beatsLong * PPQ) : next->first;
            song.tempos.push_back({seconds, 60e6 / it->second});
            for (; tick < end; tick += PPQ) {
                const double exact = seconds + static_cast<double>(tick - it->first) / PPQ * it->second * 1e-6;
                const double sequenced = playedAt(tick, it->second);
                const double at = sequenced >= 0 ? sequenced : exact;
                song.beats.push_back(at);
                if ((tick / PPQ) % 4 == 0) song.bars.push_back(at);
            }
            seconds += static_cast<double>(end - it->first) / PPQ * it->second * 1e-6;
        }
        return song;
    }

private:
    static std::uint64_t Tick(double beat) { return static_cast<std::uint64_t>(std::llround(std::max(0.0, beat) * PPQ)); }
    engine::midi::MidiTrack& Track(int channel) {
        if (channel == 9) return file.tracks[1];
        auto found = trackOf.find(channel);
        if (found != trackOf.end()) return file.tracks[found->second];
        trackOf[channel] = file.tracks.size();
        file.tracks.emplace_back();
        return file.tracks.back();
    }

    engine::midi::MidiFile file;
    std::map<int, std::size_t> trackOf;
    Dice dice;
};

// Root notes of a four-chord loop, one a bar.
inline int RootOf(int bar, std::initializer_list<int> roots) { return *(roots.begin() + bar % static_cast<int>(roots.size())); }

// Jazz swing: swung ride, feathered kick, hi-hat foot on 2 and 4, ghosted snare comping, walking
// bass and piano stabs.
inline RenderedSong Swing(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(1);
    const double bpm = 137;
    w.Tempo(0, bpm);
    w.Program(0, 0);
    w.Program(1, 32);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {50, 55, 48, 53});
        for (int beat = 0; beat < 4; ++beat) {
            w.Drum(b0 + beat, 51, beat % 2 ? 92 : 80);
            if (beat % 2) w.Drum(b0 + beat + 2.0 / 3.0, 51, 70);
            if (beat % 2) w.Drum(b0 + beat, 44, 70);
            w.Drum(b0 + beat, 36, beat == 0 ? 80 : 50);
            w.Note(1, b0 + beat, 0.9, root - 24 + (beat * 7) % 12, 95);
        }
        if (w.Random().Chance(0.6)) w.Drum(b0 + 1 + 2.0 / 3.0, 38, 38);
        if (w.Random().Chance(0.6)) w.Drum(b0 + 3 + 2.0 / 3.0, 38, 90);
        w.Chord(0, b0 + 1 + 2.0 / 3.0, 0.3, {root + 4, root + 10, root + 14}, 70);
        w.Chord(0, b0 + 3, 0.5, {root + 3, root + 7, root + 10}, 60);
    }
    return w.Render("swing", bars * 4.0, font, rate, error);
}

// A shuffle: triplet-swung closed hi-hat, kick on one and the "and" of two, snare backbeat,
// organ chords and a bass boogie.
inline RenderedSong Shuffle(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(2);
    w.Tempo(0, 104);
    w.Program(0, 16);
    w.Program(1, 33);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {45, 45, 50, 45, 52, 50, 45, 52});
        for (int beat = 0; beat < 4; ++beat) {
            w.Drum(b0 + beat, 42, 90);
            w.Drum(b0 + beat + 2.0 / 3.0, 42, 65);
            if (beat % 2) w.Drum(b0 + beat, 38, 105);
            w.Note(1, b0 + beat, 0.6, root - 12 + (beat % 2 ? 7 : 0), 90);
            w.Note(1, b0 + beat + 2.0 / 3.0, 0.3, root - 12 + (beat % 2 ? 9 : 4), 80);
        }
        w.Drum(b0, 36, 110);
        w.Drum(b0 + 1 + 2.0 / 3.0, 36, 95);
        w.Drum(b0 + 2, 36, 105);
        w.Chord(0, b0, 1.5, {root + 12, root + 16, root + 19}, 75);
        w.Chord(0, b0 + 2 + 2.0 / 3.0, 1.2, {root + 12, root + 16, root + 22}, 70);
    }
    return w.Render("shuffle", bars * 4.0, font, rate, error);
}

// Half-time: straight eighth hats with the odd open hat, the snare only on three, a syncopated
// kick, a synth pad and a long bass.
inline RenderedSong HalfTime(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(3);
    w.Tempo(0, 146);
    w.Program(0, 89);
    w.Program(1, 38);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {40, 43, 36, 38});
        for (int e = 0; e < 8; ++e) w.Drum(b0 + e * 0.5, e == 7 && bar % 2 ? 46 : 42, e % 2 ? 60 : 88);
        w.Drum(b0 + 2, 38, 112);
        w.Drum(b0, 36, 110);
        w.Drum(b0 + 0.75, 36, 90);
        if (bar % 2) w.Drum(b0 + 3.5, 36, 95);
        w.Chord(0, b0, 3.8, {root + 24, root + 28, root + 31}, 55);
        w.Note(1, b0, 1.8, root, 100);
        w.Note(1, b0 + 2.5, 1.2, root + 7, 90);
    }
    return w.Render("halftime", bars * 4.0, font, rate, error);
}

// Funk: sixteenth hats with accents, ghost notes around the backbeat, a busy kick, clavinet and
// slap bass.
inline RenderedSong GhostFunk(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(4);
    w.Tempo(0, 98);
    w.Program(0, 7);
    w.Program(1, 36);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {43, 43, 46, 41});
        for (int s = 0; s < 16; ++s) w.Drum(b0 + s * 0.25, 42, s % 4 == 0 ? 95 : (s % 2 ? 45 : 70), 3);
        w.Drum(b0 + 1, 38, 110);
        w.Drum(b0 + 3, 38, 112);
        for (double ghost : {0.75, 1.75, 2.25, 3.5}) if (w.Random().Chance(0.7)) w.Drum(b0 + ghost, 38, 32, 3);
        for (double kick : {0.0, 0.5, 1.5, 2.75}) w.Drum(b0 + kick, 36, 108, 3);
        for (int s = 0; s < 16; s += 2) if (w.Random().Chance(0.5)) w.Chord(0, b0 + s * 0.25, 0.2, {root + 19, root + 22, root + 26}, 70);
        for (double n : {0.0, 0.75, 1.5, 2.5, 3.25}) w.Note(1, b0 + n, 0.2, root - 12 + (n > 2 ? 12 : 0), 100);
    }
    return w.Render("ghostfunk", bars * 4.0, font, rate, error);
}

// Rock: eighth hats, four-on-the-floor-free backbeat, a tom fill closing every fourth bar and a
// crash after it, distorted guitar chords; half way through the tempo steps from 112 to 128.
inline RenderedSong RockTempoChange(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(5);
    w.Tempo(0, 112);
    w.Tempo(bars / 2 * 4.0, 128);
    w.Program(0, 30);
    w.Program(1, 34);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {40, 43, 45, 38});
        const bool fill = bar % 4 == 3;
        if (bar % 4 == 0) w.Drum(b0, 49, 110);
        for (int e = 0; e < (fill ? 4 : 8); ++e) if (!(bar % 4 == 0 && e == 0)) w.Drum(b0 + e * 0.5, 42, e % 2 ? 62 : 85);
        w.Drum(b0, 36, 112);
        w.Drum(b0 + 1.5, 36, 95);
        w.Drum(b0 + 1, 38, 110);
        if (!fill) {
            w.Drum(b0 + 2, 36, 105);
            w.Drum(b0 + 3, 38, 112);
        } else {
            const int toms[] = {50, 50, 48, 47, 45, 45, 43, 43};
            for (int s = 0; s < 8; ++s) w.Drum(b0 + 2 + s * 0.25, toms[s], 100);
        }
        w.Chord(0, b0, 1.9, {root, root + 7, root + 12}, 85);
        w.Chord(0, b0 + 2, 1.9, {root + 2, root + 9, root + 14}, 85);
        for (int e = 0; e < 8; ++e) w.Note(1, b0 + e * 0.5, 0.45, root - 12, 95);
    }
    return w.Render("rock-tempo-change", bars * 4.0, font, rate, error);
}

// A march with no cymbals at all: kick, snare rolls and toms over a brass-like pad, so a chart
// that hears hi-hats everywhere shows up here.
inline RenderedSong MarchNoCymbals(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(8);
    w.Tempo(0, 118);
    w.Program(0, 61);
    w.Program(1, 58);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {46, 41, 43, 39});
        w.Drum(b0, 36, 112);
        w.Drum(b0 + 2, 36, 108);
        w.Drum(b0 + 1, 38, 105);
        w.Drum(b0 + 3, 38, 110);
        w.Drum(b0 + 3.5, 38, 70);
        w.Drum(b0 + 1.5, 45, 95);
        w.Drum(b0 + 2.5, 41, 100);
        if (bar % 4 == 3) for (int s = 0; s < 4; ++s) w.Drum(b0 + 2 + s * 0.5, s < 2 ? 48 : 43, 100);
        w.Chord(0, b0, 1.9, {root + 12, root + 16, root + 19}, 80);
        w.Chord(0, b0 + 2, 1.9, {root + 14, root + 17, root + 21}, 75);
        w.Note(1, b0, 3.8, root - 12, 85);
    }
    return w.Render("march-no-cymbals", bars * 4.0, font, rate, error);
}

// Bossa nova: a cross-stick pattern over two bars, kick on one and the "and" of two, steady eighth
// hats, nylon guitar comping off the beat and a bass on one and three.
inline RenderedSong Bossa(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(9);
    w.Tempo(0, 132);
    w.Program(0, 24);
    w.Program(1, 32);
    // The clave-like cross-stick, in eighths over two bars.
    const int stick[] = {0, 3, 6, 10, 13};
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {50, 50, 55, 43});
        for (int e = 0; e < 8; ++e) w.Drum(b0 + e * 0.5, 42, e % 2 ? 55 : 72);
        w.Drum(b0, 36, 95);
        w.Drum(b0 + 1.5, 36, 80);
        w.Drum(b0 + 2, 36, 95);
        w.Drum(b0 + 3.5, 36, 80);
        for (int e : stick) {
            if (e / 8 == bar % 2) w.Drum(b0 + (e % 8) * 0.5, 37, 90);
        }
        for (double at : {0.5, 1.5, 2.0, 3.0}) w.Chord(0, b0 + at, 0.4, {root + 12, root + 16, root + 19, root + 23}, 65);
        w.Note(1, b0, 1.4, root - 12, 95);
        w.Note(1, b0 + 2, 1.4, root - 5, 90);
    }
    return w.Render("bossa", bars * 4.0, font, rate, error);
}

// Reggae one-drop: nothing on one, kick and snare together on three, swung hats, an organ skank on
// the off-beats and a bass that leaves the downbeat empty.
inline RenderedSong OneDrop(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(10);
    w.Tempo(0, 76);
    w.Program(0, 17);
    w.Program(1, 33);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {45, 45, 50, 52});
        for (int beat = 0; beat < 4; ++beat) {
            w.Drum(b0 + beat, 42, 70);
            w.Drum(b0 + beat + 2.0 / 3.0, 42, 55);
            w.Chord(0, b0 + beat + 0.5, 0.25, {root + 12, root + 15, root + 19}, 70);
        }
        w.Drum(b0 + 2, 36, 105);
        w.Drum(b0 + 2, bar % 4 == 3 ? 38 : 37, 100);
        if (bar % 8 == 7) w.Drum(b0 + 3.5, 38, 85);
        for (double at : {0.5, 1.0, 1.75, 3.0}) w.Note(1, b0 + at, 0.4, root - 12 + (at > 1.5 ? 7 : 0), 100);
    }
    return w.Render("one-drop", bars * 4.0, font, rate, error);
}

// No drums at all: piano, strings, a strummed guitar and a bass.
inline RenderedSong NoDrums(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(6);
    w.Tempo(0, 92);
    w.Program(0, 0);
    w.Program(1, 48);
    w.Program(2, 25);
    w.Program(3, 32);
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const int root = RootOf(bar, {48, 53, 55, 45});
        w.Chord(1, b0, 4.0, {root, root + 7, root + 16}, 70);
        for (int beat = 0; beat < 4; ++beat) {
            w.Chord(0, b0 + beat, 0.9, {root + 12, root + 16, root + 19}, 80);
            w.Chord(2, b0 + beat + 0.5, 0.4, {root, root + 7, root + 12, root + 16}, 85);
            w.Note(3, b0 + beat, 0.9, root - 12 + (beat == 2 ? 7 : 0), 95);
        }
    }
    return w.Render("no-drums", bars * 4.0, font, rate, error);
}

// A chord of a song's loop: its root key and whether its third is minor. Tone(0), Tone(1), ... climb
// through root, third and fifth, an octave higher every three.
struct Triad {
    int root = 48;
    bool minor = false;
    int Tone(int i) const {
        const int steps[] = {0, minor ? 3 : 4, 7};
        return root + steps[i % 3] + 12 * (i / 3);
    }
};

inline Triad TriadOf(int bar, std::initializer_list<Triad> loop) { return *(loop.begin() + bar % static_cast<int>(loop.size())); }

// The next note of a tune: a step or a small leap from `last` on the major scale of `tonic`, moved
// onto the nearest chord tone on a strong beat, and turned back at the edges of [low, high].
inline int NextTuneNote(Dice& dice, int last, int tonic, const Triad& chord, bool strong, int low, int high) {
    auto onScale = [tonic](int key) {
        const int pc = ((key - tonic) % 12 + 12) % 12;
        return pc == 0 || pc == 2 || pc == 4 || pc == 5 || pc == 7 || pc == 9 || pc == 11;
    };
    const int moves[] = {-2, -1, -1, 1, 1, 2, 3, -3};
    int steps = moves[dice.Between(0, 7)];
    if ((last >= high && steps > 0) || (last <= low && steps < 0)) steps = -steps;
    int key = last;
    for (int s = 0; s < std::abs(steps); ++s) {
        key += steps > 0 ? 1 : -1;
        while (!onScale(key)) key += steps > 0 ? 1 : -1;
    }
    if (strong) {
        int best = key;
        for (int d = 0; d < 12; ++d) {
            const int pcs[] = {chord.Tone(0), chord.Tone(1), chord.Tone(2)};
            bool found = false;
            for (int pc : pcs) {
                if ((key + d - pc) % 12 == 0) { best = key + d; found = true; break; }
                if ((key - d - pc) % 12 == 0) { best = key - d; found = true; break; }
            }
            if (found) break;
        }
        key = best;
    }
    return std::clamp(key, low, high);
}

// A strummed chord: the strings sound a few milliseconds apart, low to high on a down stroke.
inline void Strum(SongWriter& w, int channel, double beat, double lengthBeats, const Triad& chord, int from, int count, int velocity, bool down = true) {
    for (int i = 0; i < count; ++i) {
        const int string = down ? i : count - 1 - i;
        w.Note(channel, beat + i * 0.02, lengthBeats, chord.Tone(from + string), std::max(1, velocity - 3 * i));
    }
}

// A pop ballad: the piano alone for the intro, then its eighth arpeggios under a string pad, a
// flute tune and a fingered bass, with a strummed guitar and a glockenspiel in the choruses. The
// drums come in after the intro with a cross-stick verse, go into each chorus off a tom fill with a
// crash, open the hat in the first chorus and ride in the last, and drop out for a breakdown of
// piano, strings, glockenspiel and flute before it.
inline RenderedSong Ballad(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(11);
    w.Tempo(0, 84);
    w.Program(0, 0);
    w.Program(1, 48);
    w.Program(2, 73);
    w.Program(3, 33);
    w.Program(4, 25);
    w.Program(5, 9);
    const int intro = std::max(2, bars / 8);
    const int chorus = bars * 3 / 8;
    const int breakdown = bars * 5 / 8;
    const int last = breakdown + std::max(2, bars / 8);
    const int arpeggio[] = {3, 4, 5, 4, 6, 5, 4, 2};
    int tune = 76;
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const Triad chord = TriadOf(bar, {{48}, {43}, {45, true}, {41}});
        const bool drums = bar >= intro && (bar < breakdown || bar >= last);
        const bool loud = (bar >= chorus && bar < breakdown) || bar >= last;
        auto& dice = w.Random();
        // Piano: the left hand holds the root, the right hand climbs the chord in eighths.
        w.Note(0, b0, 3.9, chord.root - 12, 72);
        for (int e = 0; e < 8; ++e) w.Note(0, b0 + e * 0.5, 0.6, chord.Tone(arpeggio[e]), (loud ? 52 : 62) + dice.Between(-8, 8));
        if (bar >= intro) {
            w.Chord(1, b0, 4.0, {chord.Tone(3), chord.Tone(4), chord.Tone(5)}, loud ? 70 : 55);
            if (bar < breakdown || bar >= last) {
                w.Note(3, b0, 1.4, chord.root - 12, 92);
                w.Note(3, b0 + 1.5, 0.45, chord.root - 5, 78);
                w.Note(3, b0 + 2, 1.8, chord.root - 12, 88);
            }
            // The tune: a long note, a run of eighths or a dotted figure, chosen bar by bar.
            static const std::vector<std::vector<std::pair<double, double>>> rhythms = {
                {{0, 1.5}, {1.5, 0.5}, {2, 2}}, {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 1.5}},
                {{0.5, 1}, {1.5, 0.5}, {2, 1}, {3, 1}}, {{0, 3}, {3, 0.5}, {3.5, 0.5}}};
            for (const auto& [at, length] : rhythms[static_cast<std::size_t>(dice.Between(0, 3))]) {
                tune = NextTuneNote(dice, tune, 48, chord, at == 0 || at == 2, 67, 86);
                w.Note(2, b0 + at, length * 0.95, tune + (loud ? 12 : 0), 78 + dice.Between(-10, 10));
            }
        }
        if (loud) {
            for (double at : {0.0, 1.0, 1.5, 2.5, 3.0, 3.5}) {
                const bool down = at == std::floor(at);
                Strum(w, 4, b0 + at, 0.45, chord, 0, 5, down ? 72 : 56, down);
            }
        }
        if (loud || (bar >= breakdown && bar < last)) {
            for (double at : {0.0, 1.5, 2.0, 3.0}) w.Note(5, b0 + at, 0.4, chord.Tone(6 + dice.Between(0, 3)), 66 + dice.Between(-10, 10));
        }
        if (!drums) {
            // The last bar of the breakdown leads the drums back in with toms.
            if (bar + 1 == last) {
                const int toms[] = {50, 48, 47, 45};
                for (int s = 0; s < 4; ++s) w.Drum(b0 + 3 + s * 0.25, toms[s], 84 + 8 * s);
            }
            continue;
        }
        const bool fill = bar + 1 == chorus;
        const bool crash = bar == chorus || bar == last || (bar > chorus && (bar - chorus) % 4 == 0 && bar < breakdown);
        if (crash) w.Drum(b0, bar == last ? 57 : 49, 112);
        w.Drum(b0, 36, 100);
        if (!fill) {
            w.Drum(b0 + 2.5, 36, 74);
            if (dice.Chance(0.5)) w.Drum(b0 + 2, 36, 88);
        }
        if (!loud) {
            w.Drum(b0 + 1, 37, 82);
            if (!fill) w.Drum(b0 + 3, 37, 86);
            for (int e = 0; e < (fill ? 4 : 8); ++e) w.Drum(b0 + e * 0.5, 42, e % 2 ? 44 : 62);
        } else if (bar < last) {
            w.Drum(b0 + 1, 38, 108);
            w.Drum(b0 + 3, 38, 112);
            for (int e = crash ? 1 : 0; e < 8; ++e) w.Drum(b0 + e * 0.5, e == 7 && bar % 2 ? 46 : 42, e % 2 ? 58 : 78);
        } else {
            w.Drum(b0 + 1, 38, 104);
            w.Drum(b0 + 3, 38, 110);
            for (int e = 1; e < 8; ++e) if (e % 2 == 0 || dice.Chance(0.5)) w.Drum(b0 + e * 0.5, 51, e % 2 ? 62 : 84);
        }
        if (fill) {
            w.Drum(b0 + 2, 38, 92);
            w.Drum(b0 + 2.25, 38, 64);
            const int toms[] = {50, 48, 47, 45, 43, 41};
            for (int s = 0; s < 6; ++s) w.Drum(b0 + 2.5 + s * 0.25, toms[s], 82 + 5 * s);
        }
    }
    return w.Render("ballad", bars * 4.0, font, rate, error);
}

// Up-tempo ska with horns: two bars of horns and bass alone, then kick on one and three, a snare
// backbeat with the odd rimshot, off-beat hats that open now and then, an organ and a guitar
// skanking on every off-beat, a walking bass, brass stabs, a trumpet tune and a tenor solo over a
// ride. Crashes mark every eight bars, snare and tom fills lead into them, and two bars of bass and
// skank alone break the last section.
inline RenderedSong Ska(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(12);
    w.Tempo(0, 160);
    w.Program(0, 17);
    w.Program(1, 27);
    w.Program(2, 32);
    w.Program(3, 61);
    w.Program(4, 56);
    w.Program(5, 57);
    w.Program(6, 66);
    const int intro = std::max(2, bars / 16);
    const int solo = bars / 2;
    const int breakdown = bars * 3 / 4;
    const int back = breakdown + std::max(1, bars / 16);
    int trumpet = 70, sax = 62;
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const Triad chord = TriadOf(bar, {{46}, {51}, {53}, {46}, {43, true}, {48, true}, {53}, {46}});
        const Triad next = TriadOf(bar + 1, {{46}, {51}, {53}, {46}, {43, true}, {48, true}, {53}, {46}});
        auto& dice = w.Random();
        const bool drums = bar >= intro && (bar < breakdown || bar >= back);
        if (bar < intro) {
            // The horns' and the bass's unison riff.
            const double riff[] = {0, 0.5, 1.5, 2, 3, 3.5};
            for (double at : riff) {
                const int key = chord.Tone(3 + dice.Between(0, 2));
                w.Note(3, b0 + at, 0.4, key, 108);
                w.Note(5, b0 + at, 0.4, key - 12, 100);
                w.Note(2, b0 + at, 0.4, key - 24, 100);
            }
            continue;
        }
        // Walking bass, with a step that leads into the next bar's root.
        const int walk[] = {chord.root - 12, chord.Tone(1) - 12, chord.Tone(2) - 12, next.root - 12 + (dice.Chance(0.5) ? -1 : 2)};
        for (int beat = 0; beat < 4; ++beat) w.Note(2, b0 + beat, 0.85, walk[beat], 96 + dice.Between(-6, 6));
        for (int beat = 0; beat < 4; ++beat) {
            w.Chord(0, b0 + beat + 0.5, 0.25, {chord.Tone(3), chord.Tone(4), chord.Tone(5)}, 78);
            Strum(w, 1, b0 + beat + 0.5, 0.12, chord, 4, 3, 84, beat % 2 == 0);
        }
        if (!drums) continue;
        if (bar < solo) {
            // Brass stabs every other bar, a trumpet tune (the trombone an octave down) between them.
            if (bar % 2 == 0) {
                for (double at : {0.0, 1.5, 3.5}) w.Chord(3, b0 + at, 0.25, {chord.Tone(3), chord.Tone(4), chord.Tone(5), chord.Tone(6)}, 112);
            } else {
                for (double at : {0.0, 0.5, 1.0, 2.0, 2.5, 3.0}) {
                    trumpet = NextTuneNote(dice, trumpet, 46, chord, at == 0 || at == 2, 65, 82);
                    w.Note(4, b0 + at, 0.45, trumpet, 100 + dice.Between(-10, 10));
                    w.Note(5, b0 + at, 0.45, trumpet - 12, 88);
                }
            }
        } else if (bar < breakdown) {
            for (int e = 0; e < 8; ++e) {
                if (dice.Chance(0.25)) continue;
                sax = NextTuneNote(dice, sax, 46, chord, e % 4 == 0, 56, 74);
                w.Note(6, b0 + e * 0.5 + (e % 2 ? 0.16 : 0), e % 2 ? 0.3 : 0.45, sax, 92 + dice.Between(-12, 12));
            }
            if (bar % 4 == 3) w.Chord(3, b0 + 3.5, 0.3, {chord.Tone(3), chord.Tone(4), chord.Tone(5)}, 110);
        } else {
            for (double at : {0.0, 1.5, 3.5}) w.Chord(3, b0 + at, 0.25, {chord.Tone(3), chord.Tone(4), chord.Tone(5), chord.Tone(6)}, 112);
        }
        const bool fill = bar % 8 == 7 && bar + 1 != breakdown;
        const bool crash = bar == intro || bar == solo || bar == back || bar % 8 == 0;
        if (crash) w.Drum(b0, bar == solo ? 57 : 49, 114);
        w.Drum(b0, 36, 104);
        w.Drum(b0 + 1, bar % 4 == 3 ? 40 : 38, 108);
        if (!fill) {
            w.Drum(b0 + 2, 36, 98);
            w.Drum(b0 + 3, 38, 110);
            if (dice.Chance(0.3)) w.Drum(b0 + 2.5, 36, 78);
        }
        const bool ride = bar >= solo && bar < breakdown;
        for (int beat = 0; beat < (fill ? 2 : 4); ++beat) {
            if (ride) {
                if (!(crash && beat == 0)) w.Drum(b0 + beat, 51, 82);
                w.Drum(b0 + beat + 0.5, 51, 64);
            } else {
                w.Drum(b0 + beat + 0.5, dice.Chance(0.2) ? 46 : 42, 80 + dice.Between(-10, 6));
                if (beat % 2) w.Drum(b0 + beat, 44, 58);
            }
        }
        if (fill) {
            const int hits[] = {38, 38, 38, 48, 48, 45, 43, 43};
            for (int s = 0; s < 8; ++s) w.Drum(b0 + 2 + s * 0.25, hits[s], 84 + 4 * s - (s % 2 ? 14 : 0));
        }
    }
    return w.Render("ska", bars * 4.0, font, rate, error);
}

// A country train beat: a banjo roll and a fingerpicked guitar alone for two bars, then the snare's
// steady sixteenths with the accents on the backbeat and the kick on one and three, the hi-hat
// pedal on two and four, a fiddle tune and an upright bass. The chorus turns to a two-beat with
// eighth hats, an open hat at the end of every other bar, a crash at its start, harmonica and a
// honky-tonk piano on the backbeat; a bar of fiddle and banjo alone sits before the last chorus.
inline RenderedSong TrainBeat(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(13);
    w.Tempo(0, 124);
    w.Program(0, 25);
    w.Program(1, 110);
    w.Program(2, 105);
    w.Program(3, 32);
    w.Program(4, 22);
    w.Program(5, 3);
    const int intro = std::max(2, bars / 16);
    const int chorus = bars * 3 / 8;
    const int verse2 = bars * 5 / 8;
    const int gap = bars - std::max(4, bars / 4) - 1;
    const int roll[] = {5, 4, 3, 5, 4, 3, 5, 4};
    int fiddle = 67;
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const Triad chord = TriadOf(bar, {{43}, {43}, {48}, {43}, {50}, {50}, {43}, {50}});
        auto& dice = w.Random();
        const bool twoBeat = (bar >= chorus && bar < verse2) || bar > gap;
        const bool drums = bar >= intro && bar != gap;
        // Travis picking: the thumb alternates root and fifth, the fingers pick between.
        for (int beat = 0; beat < 4 && bar != gap; ++beat) {
            w.Note(0, b0 + beat, 0.9, beat % 2 ? chord.Tone(2) : chord.root, 78);
            w.Note(0, b0 + beat + 0.5, 0.45, chord.Tone(3 + dice.Between(0, 2)), 58 + dice.Between(-6, 6));
        }
        if (bar < intro || twoBeat || bar == gap) {
            for (int s = 0; s < 16; ++s) w.Note(2, b0 + s * 0.25, 0.3, chord.Tone(roll[s % 8]), (s % 4 ? 58 : 74) + dice.Between(-6, 6));
        }
        if (bar >= intro) {
            if (bar != gap) {
                w.Note(3, b0, 0.9, chord.root - 12, 96);
                w.Note(3, b0 + 2, 0.9, chord.Tone(2) - 12, 90);
            }
            static const std::vector<std::vector<std::pair<double, double>>> rhythms = {
                {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 2}}, {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
                {{0, 2}, {2, 1.5}, {3.5, 0.5}}};
            if (!twoBeat || bar == gap) {
                for (const auto& [at, length] : rhythms[static_cast<std::size_t>(dice.Between(0, 2))]) {
                    fiddle = NextTuneNote(dice, fiddle, 43, chord, at == 0 || at == 2, 62, 83);
                    w.Note(1, b0 + at, length * 0.95, fiddle, 86 + dice.Between(-10, 10));
                }
            } else {
                w.Chord(4, b0, 1.9, {chord.Tone(4), chord.Tone(5)}, 80);
                w.Chord(4, b0 + 2, 1.9, {chord.Tone(5), chord.Tone(6)}, 76);
                for (double at : {1.0, 3.0}) w.Chord(5, b0 + at, 0.3, {chord.Tone(3), chord.Tone(4), chord.Tone(5), chord.Tone(6)}, 80);
            }
        }
        if (!drums) continue;
        const bool fill = bar + 1 == chorus || bar + 1 == verse2;
        if (bar == chorus || bar == gap + 1) w.Drum(b0, 49, 112);
        if (bar == verse2) w.Drum(b0, 57, 104);
        w.Drum(b0, 36, 100);
        if (!fill) w.Drum(b0 + 2, 36, 96);
        if (twoBeat) {
            w.Drum(b0 + 1, 38, 110);
            if (!fill) w.Drum(b0 + 3, 38, 112);
            if (dice.Chance(0.3)) w.Drum(b0 + 3.5, 36, 80);
            for (int e = bar == chorus || bar == gap + 1 ? 1 : 0; e < (fill ? 4 : 8); ++e)
                w.Drum(b0 + e * 0.5, e == 7 && bar % 2 ? 46 : 42, e % 2 ? 56 : 76);
        } else {
            for (int s = 0; s < (fill ? 8 : 16); ++s) {
                const int velocity = s % 8 == 4 ? 112 : (s % 2 ? 34 : 52);
                w.Drum(b0 + s * 0.25, 38, velocity, 3);
            }
            w.Drum(b0 + 1, 44, 66);
            if (!fill) w.Drum(b0 + 3, 44, 66);
        }
        if (fill) {
            const int toms[] = {48, 48, 47, 45, 43, 43, 41, 41};
            for (int s = 0; s < 8; ++s) w.Drum(b0 + 2 + s * 0.25, toms[s], 80 + 4 * s);
        }
    }
    return w.Render("train-beat", bars * 4.0, font, rate, error);
}

// A pop song played live: the piano alone for a one-beat pickup and four bars, then a snare pickup
// brings in the band (kick on one and three, snare on two and four, eighth hats, a crash on each
// fourth bar's one, bass and piano). The band speeds up by about four per cent over the song, a
// small step every four bars as a drummer pushes the beat.
inline RenderedSong PianoIntroDrift(int bars, const std::string& font, int rate, std::string& error) {
    SongWriter w(14);
    const double startBpm = 96, rise = 0.04;
    for (int bar = 0; bar < bars; bar += 4) w.Tempo(bar * 4.0, startBpm * (1 + rise * bar / std::max(1, bars)));
    w.Program(0, 0);
    w.Program(1, 33);
    const int intro = 5;  // bar 0 holds only the pickup
    int tune = 72;
    for (int bar = 0; bar < bars; ++bar) {
        const double b0 = bar * 4.0;
        const Triad chord = TriadOf(bar - 1, {{48}, {45, true}, {41}, {43}});
        auto& dice = w.Random();
        if (bar == 0) {
            w.Note(0, b0 + 3, 0.9, 67, 80);
            continue;
        }
        // Left hand: the chord held over each half bar; right hand: a tune in eighths and quarters.
        w.Chord(0, b0, 1.9, {chord.root - 12, chord.Tone(1) - 12, chord.Tone(2) - 12}, 72);
        w.Chord(0, b0 + 2, 1.9, {chord.root - 12, chord.Tone(1) - 12, chord.Tone(2) - 12}, 64);
        for (double at = 0; at < 4; at += dice.Chance(0.5) ? 0.5 : 1.0) {
            tune = NextTuneNote(dice, tune, 48, chord, at == 0 || at == 2, 64, 79);
            w.Note(0, b0 + at, 0.45, tune, 78 + dice.Between(-8, 8));
        }
        if (bar == intro - 1) {
            for (double at : {3.0, 3.25, 3.5, 3.75}) w.Drum(b0 + at, 38, 70 + static_cast<int>(at * 8));
        }
        if (bar < intro) continue;
        w.Note(1, b0, 1.4, chord.root - 24, 96);
        w.Note(1, b0 + 1.5, 0.45, chord.root - 24, 84);
        w.Note(1, b0 + 2, 1.9, chord.Tone(2) - 24, 92);
        if ((bar - intro) % 4 == 0) w.Drum(b0, 49, 112);
        w.Drum(b0, 36, 108);
        w.Drum(b0 + 2, 36, 102);
        if (dice.Chance(0.4)) w.Drum(b0 + 2.5, 36, 82);
        w.Drum(b0 + 1, 38, 108);
        w.Drum(b0 + 3, 38, 112);
        for (int e = (bar - intro) % 4 == 0 ? 1 : 0; e < 8; ++e) w.Drum(b0 + e * 0.5, 42, e % 2 ? 60 : 84);
    }
    return w.Render("piano-intro-drift", bars * 4.0, font, rate, error);
}

// Every style, each `bars` long.
inline std::vector<RenderedSong> AllSongs(int bars, const std::string& font, int rate, std::string& error) {
    std::vector<RenderedSong> songs;
    for (auto make : {Swing, Shuffle, HalfTime, GhostFunk, RockTempoChange, MarchNoCymbals, Bossa, OneDrop, NoDrums, Ballad, Ska, TrainBeat, PianoIntroDrift}) {
        songs.push_back(make(bars, font, rate, error));
        if (!error.empty()) return {};
    }
    return songs;
}

inline const char* SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

}  // namespace drumsongs
