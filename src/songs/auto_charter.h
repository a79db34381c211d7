// AutoCharter: makes a drum chart for a song that has none. The song is reduced once to its
// band powers; its onsets are found on that and placed on their attacks; each onset's drums are
// told by the spectral shapes the song's own hits share (kick, snare, hi-hat, tom, cymbal, while
// pitched notes are left out); the beat is tracked with the song's tempo changes and the bars start
// on the beat the kicks lean on. The chart keeps the game's density rules and is written as a General
// MIDI drum file whose tempo map follows the song's beats, so an editor shows the song's own bars.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/songs/mono_audio.h"
#include "src/songs/onset_finder.h"
#include "src/songs/song_chart.h"

class AutoCharter {
public:
    using Progress = std::function<void(double fraction)>;
    using Onset = ::Onset;

    struct Result {
        SongChart chart;     // HARD, density enforced
        std::vector<ChartHit> heard;  // every drum hit heard, before the density rules
        double bpm = 0;
        std::vector<double> beats;
    };

    // Reads the bytes of any audio file libsndfile decodes into one channel at its own rate.
    static std::optional<MonoAudio> DecodeMono(const std::vector<std::uint8_t>& bytes, std::string& error);

    // The onset strength of the song, one value a five-millisecond frame.
    static std::vector<float> OnsetStrength(const MonoAudio& audio, const Progress& progress = {});
    static std::vector<Onset> FindOnsets(const MonoAudio& audio, const Progress& progress = {});
    static std::vector<double> FindBeats(const MonoAudio& audio, double& bpm);
    static Result Chart(const MonoAudio& audio, const Progress& progress = {});
    // A type-1 General MIDI file of the chart: a tempo map with one quarter note a beat of `beats`
    // and four-four bars starting on the chart's first bar line (the song's start leads in at about
    // its first beat's length, in a short first bar when it starts with a pickup), the hits on
    // channel 10. With no beats, a steady 120 beats a minute.
    static std::vector<std::uint8_t> ToGeneralMidi(const SongChart& chart, const std::vector<double>& beats);
};
