// AutoCharter: makes a drum chart for a song that has none. aubio's phase vocoder and spectral flux
// give the onset strength, from which the onsets and a steady beat are picked;
// each onset goes to the kick, snare or hi-hat by where its energy lies (low, middle or high
// frequencies, each measured against the song's usual level in that band), the strongest downbeat
// of every eight bars gets a crash, and the chart keeps the game's density rules. The result is
// written as a General MIDI drum file so a player can open and edit it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/songs/song_chart.h"

struct MonoAudio {
    std::vector<float> samples;
    int sampleRate = 48000;
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

class AutoCharter {
public:
    using Progress = std::function<void(double fraction)>;

    struct Onset {
        double time = 0;     // seconds
        double strength = 0; // peak level just after the onset, 0..1
        double low = 0, mid = 0, high = 0;  // band energies of the attack
    };
    struct Result {
        SongChart chart;     // HARD, density enforced
        double bpm = 0;
        std::vector<double> beats;
    };

    // Reads the bytes of any audio file libsndfile decodes into one channel at its own rate.
    static std::optional<MonoAudio> DecodeMono(const std::vector<std::uint8_t>& bytes, std::string& error);

    // The spectral flux of the song, one value a hop.
    static std::vector<float> OnsetStrength(const MonoAudio& audio, const Progress& progress = {});
    static std::vector<Onset> FindOnsets(const MonoAudio& audio, const Progress& progress = {});
    static std::vector<double> FindBeats(const MonoAudio& audio, double& bpm);
    static Result Chart(const MonoAudio& audio, const Progress& progress = {});
    // A type-1 General MIDI file of the chart: the beat's tempo, the hits on channel 10.
    static std::vector<std::uint8_t> ToGeneralMidi(const SongChart& chart, double bpm);
};
