#include "src/songs/auto_charter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/clip_decoder.h"
#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"
#include "src/devices/gm_drum_map.h"
#include "src/songs/band_powers.h"
#include "src/songs/bar_grid.h"
#include "src/songs/beat_tracker.h"
#include "src/songs/drum_transcriber.h"

namespace {

// The pads an automatic chart uses.
constexpr int KICK = 0, SNARE = 1, HIHAT = 2, TOM = 3, CRASH = 4;
constexpr double ON_BEAT = BarGrid::ON_BEAT;
// A song with more cymbal hits than this a bar keeps time on a ride, which is played on the hi-hat pad.
constexpr double RIDE_HITS_A_BAR = 1.5;
// A ride's wash keeps ringing under its next ping, where a hat, wires or a crash's tail die away
// between the hits and a guitar or a horn has little so high: in a song kept on a ride, the quietest
// air above WASH_HZ in the usual half beat stays at least WASH_FLOOR (as a power ratio) of its loudest.
// This tells a ride whose pings the cymbal shape seldom hears (a swung skip note under the bass).
constexpr double WASH_HZ = 9000;
constexpr double WASH_FLOOR = 0.008;
constexpr std::uint16_t PPQ = 960;

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Seconds to add to a frame's start to reach the attack its onset strength peak stands for: the
// usual distance between the onsets' peak frames and their attacks.
double FrameOffset(const std::vector<Onset>& onsets, const BandPowers& s) {
    std::vector<double> offsets;
    for (const Onset& o : onsets) offsets.push_back(o.time - static_cast<double>(o.frame) * s.FrameSeconds());
    return offsets.empty() ? static_cast<double>(s.Window()) / 2 / std::max(1, s.SampleRate()) : Median(offsets);
}

std::vector<double> AttackTimes(const std::vector<Onset>& onsets) {
    std::vector<double> times;
    for (const Onset& o : onsets) times.push_back(o.time);
    return times;
}

// Whether the song's air above WASH_HZ holds a ride's steady floor under its pings half beat by half beat.
bool KeepsARideWash(const std::vector<double>& beats, const BandPowers& s) {
    std::vector<double> air(s.Frames());
    for (std::size_t f = 0; f < s.Frames(); ++f) {
        for (int b = 0; b < BandPowers::BANDS; ++b) if (s.CentreHz(b) >= WASH_HZ) air[f] += s.Power(f, b);
    }
    std::vector<double> floors;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
        const double half = (beats[i + 1] - beats[i]) / 2;
        for (const double from : {beats[i], beats[i] + half}) {
            const std::size_t first = s.FrameStartingAt(from), last = s.FrameStartingAt(from + half);
            if (first >= last) continue;
            const auto [lo, hi] =
                std::minmax_element(air.begin() + static_cast<long>(first), air.begin() + static_cast<long>(last));
            if (*hi > 0) floors.push_back(*lo / *hi);
        }
    }
    return !floors.empty() && Median(floors) >= WASH_FLOOR;
}

}  // namespace

std::optional<MonoAudio> AutoCharter::DecodeMono(const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::optional<engine::DecodedAudio> decoded = engine::ClipDecoder::Decode(bytes, error);
    if (!decoded) return std::nullopt;
    MonoAudio mono;
    mono.sampleRate = decoded->sampleRate;
    const int channels = std::max(1, decoded->channels);
    const int64_t frames = decoded->frames();
    mono.samples.resize(static_cast<size_t>(frames));
    for (int64_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += decoded->samples[static_cast<size_t>(f * channels + c)];
        mono.samples[static_cast<size_t>(f)] = sum / static_cast<float>(channels);
    }
    return mono;
}

std::vector<float> AutoCharter::OnsetStrength(const MonoAudio& audio, const Progress& progress) {
    const BandPowers powers(audio, progress);
    return OnsetFinder::Strength(powers);
}

std::vector<Onset> AutoCharter::FindOnsets(const MonoAudio& audio, const Progress& progress) {
    const BandPowers powers(audio, progress);
    return OnsetFinder::Find(audio, powers, OnsetFinder::Strength(powers));
}

std::vector<double> AutoCharter::FindBeats(const MonoAudio& audio, double& bpm) {
    const BandPowers powers(audio);
    const std::vector<float> strength = OnsetFinder::Strength(powers);
    const std::vector<Onset> onsets = OnsetFinder::Find(audio, powers, strength);
    BeatTracker::Grid grid = BeatTracker::Track(strength, powers.FrameSeconds(), FrameOffset(onsets, powers),
                                                AttackTimes(onsets));
    bpm = grid.bpm;
    return grid.beats;
}

AutoCharter::Result AutoCharter::Chart(const MonoAudio& audio, const Progress& progress) {
    Result result;
    // Measuring the band powers is most of the work; the rest is reported in one step.
    const BandPowers powers(audio, [&](double f) {
        if (progress) progress(0.6 * f);
    });
    if (progress) progress(0.8);
    const std::vector<float> strength = OnsetFinder::Strength(powers);
    const std::vector<Onset> onsets = OnsetFinder::Find(audio, powers, strength);
    // The beat is tracked on the full-band onsets alone; the soft ones found in the highs only add hats.
    const std::vector<Onset> all = OnsetFinder::WithHighBandOnsets(audio, powers, onsets);
    const std::vector<DrumTranscriber::Heard> heard = DrumTranscriber::Transcribe(audio, powers, all);
    BeatTracker::Grid grid = BeatTracker::Track(strength, powers.FrameSeconds(), FrameOffset(onsets, powers),
                                                AttackTimes(onsets));
    result.bpm = grid.bpm;
    result.beats = std::move(grid.beats);

    // The crashes are left out of the count: a song with many of them still has no ride.
    std::size_t cymbals = 0;
    for (std::size_t j = 0; j < all.size(); ++j)
        cymbals += !all[j].highsOnly && heard[j].level[DrumTranscriber::CYMBAL] > 0 && !heard[j].crash;
    const double bars = std::max(1.0, static_cast<double>(result.beats.size()) / 4);
    const bool ride = static_cast<double>(cymbals) / bars > RIDE_HITS_A_BAR || KeepsARideWash(result.beats, powers);
    const int padOf[DrumTranscriber::DRUMS] = {KICK, SNARE, HIHAT, TOM, ride ? HIHAT : CRASH};
    for (std::size_t j = 0; j < all.size(); ++j) {
        for (int k = 0; k < DrumTranscriber::DRUMS; ++k) {
            const double level = heard[j].level[static_cast<std::size_t>(k)];
            if (level <= 0) continue;
            // A cymbal that does not ring on as a crash was something short and bright: a click, a
            // chord, a hat's open stroke.
            if (k == DrumTranscriber::CYMBAL && !ride && !heard[j].crash) continue;
            const int velocity = std::clamp(static_cast<int>(std::lround(127 * level)), 1, 127);
            // A crash stays a crash over a ride.
            const int pad = k == DrumTranscriber::CYMBAL && heard[j].crash ? CRASH : padOf[k];
            result.chart.hits.push_back({pad, all[j].time, velocity, false});
        }
    }

    result.bpm *= BarGrid::Settle(result.beats, result.chart.hits, powers, [&](double bpm) {
        return BeatTracker::Track(strength, powers.FrameSeconds(), FrameOffset(onsets, powers), AttackTimes(onsets), bpm)
            .beats;
    });
    result.chart.bars = BarGrid::Bars(result.beats, result.chart.hits, powers);
    for (ChartHit& hit : result.chart.hits) {
        const auto it = std::lower_bound(result.chart.bars.begin(), result.chart.bars.end(), hit.time - ON_BEAT);
        hit.downbeat = it != result.chart.bars.end() && std::abs(*it - hit.time) <= ON_BEAT;
    }
    result.heard = result.chart.hits;
    result.chart.Enforce(LevelsDifficulty::HARD);
    if (progress) progress(1.0);
    return result;
}

std::vector<std::uint8_t> AutoCharter::ToGeneralMidi(const SongChart& chart, const std::vector<double>& songBeats) {
    using engine::midi::MidiEvent;
    // The beats the file's quarter notes stand for, starting on the first bar line. Before it, the
    // time from the song's start is counted in quarters about as long as the song's first beat; when
    // they do not make whole bars, the first bar is a short one of that many quarters (a pickup),
    // so the editor's bar lines meet the song's from the first full bar on.
    std::vector<double> beats;
    const double firstBar = chart.bars.empty() ? 0.0 : chart.bars.front();
    for (double b : songBeats) if (b >= firstBar - 1e-6) beats.push_back(b);
    if (beats.size() < 2) {
        beats.clear();
        for (double t = firstBar; beats.size() < 2 || t <= (chart.hits.empty() ? 0 : chart.hits.back().time) + 1; t += 0.5)
            beats.push_back(t);
    }
    int leadQuarters = 0;
    if (beats.front() > 0.01) {
        leadQuarters = std::max(1, static_cast<int>(std::lround(beats.front() / (beats[1] - beats[0]))));
        // A quarter note can be at most 16.7 s long in a MIDI tempo.
        while (beats.front() / leadQuarters > 16.0) ++leadQuarters;
    }
    const int pickup = leadQuarters % 4;
    engine::midi::MidiFile file;
    file.format = 1;
    file.division = PPQ;
    engine::midi::MidiTrack tempo;
    auto micros = [](double seconds) {
        return static_cast<std::uint32_t>(std::clamp<double>(std::llround(seconds * 1e6), 1.0, 0xFFFFFF));
    };
    tempo.push_back(MidiEvent::TimeSignature(0, static_cast<std::uint8_t>(pickup > 0 ? pickup : 4), 2));
    if (leadQuarters > 0) tempo.push_back(MidiEvent::Tempo(0, micros(beats.front() / leadQuarters)));
    if (pickup > 0) tempo.push_back(MidiEvent::TimeSignature(static_cast<std::uint64_t>(pickup) * PPQ, 4, 2));
    // One tempo a beat; the time after the last beat keeps the last beat's length.
    std::uint32_t last = 0;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
        const std::uint32_t m = micros(beats[i + 1] - beats[i]);
        if (m != last) tempo.push_back(MidiEvent::Tempo(static_cast<std::uint64_t>(leadQuarters + static_cast<long>(i)) * PPQ, m));
        last = m;
    }
    file.tracks.push_back(std::move(tempo));
    const double lastLength = beats[beats.size() - 1] - beats[beats.size() - 2];
    auto tickOf = [&](double seconds) -> std::uint64_t {
        double quarters;
        if (seconds < beats.front()) {
            quarters = leadQuarters > 0 ? seconds / beats.front() * leadQuarters : 0.0;
        } else {
            const auto it = std::upper_bound(beats.begin(), beats.end(), seconds);
            const auto i = static_cast<std::size_t>(it - beats.begin()) - 1;
            const double length = i + 1 < beats.size() ? beats[i + 1] - beats[i] : lastLength;
            quarters = leadQuarters + static_cast<double>(i) + (seconds - beats[i]) / length;
        }
        return static_cast<std::uint64_t>(std::llround(std::max(0.0, quarters) * PPQ));
    };
    engine::midi::MidiTrack notes;
    notes.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, "Drums"));
    struct Planned {
        std::uint64_t tick;
        bool on;
        std::uint8_t key;
        std::uint8_t velocity;
    };
    std::vector<Planned> planned;
    for (const ChartHit& hit : chart.hits) {
        const std::uint64_t tick = tickOf(hit.time);
        const auto key = static_cast<std::uint8_t>(GmDrumMap::DefaultNoteOf(hit.pad));
        planned.push_back({tick, true, key, static_cast<std::uint8_t>(std::clamp(hit.velocity, 1, 127))});
        planned.push_back({tick + PPQ / 8, false, key, 0});
    }
    std::stable_sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) {
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
    });
    for (const Planned& p : planned) {
        notes.push_back(p.on ? MidiEvent::NoteOn(p.tick, 9, p.key, p.velocity) : MidiEvent::NoteOff(p.tick, 9, p.key));
    }
    file.tracks.push_back(std::move(notes));
    return engine::midi::MidiFileWriter::Write(file);
}
