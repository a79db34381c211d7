#include "src/songs/auto_charter.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_decoder.h"
#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"
#include "src/songs/gm_drum_map.h"

namespace {

constexpr uint_t HOP = 128;
constexpr uint_t WINDOW = 1024;
constexpr uint_t BAND_WINDOW = 1024;
constexpr double SILENCE_DB = -45.0;
constexpr double MIN_ONSET_GAP = 0.05;
constexpr int BARS_A_SECTION = 8;

// aubio objects freed in reverse of their making, whatever path leaves the scope.
template <typename T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* made) : p(made) {}
    ~Owned() {
        if (p) Free(p);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

// The attack of an onset found by the detector lies within a couple of hops of it; the first sample
// that reaches a third of the peak that follows is where the hit starts, to within a millisecond.
double RefineOnset(const MonoAudio& audio, double roughSeconds, double& peak) {
    const auto n = static_cast<long>(audio.samples.size());
    const long centre = std::lround(roughSeconds * audio.sampleRate);
    const long from = std::clamp<long>(centre - 3 * static_cast<long>(HOP), 0, n);
    const long to = std::clamp<long>(centre + 4 * static_cast<long>(HOP), 0, n);
    peak = 0;
    long peakAt = from;
    for (long k = from; k < to; ++k) {
        const float v = std::abs(audio.samples[static_cast<size_t>(k)]);
        if (v > peak) {
            peak = v;
            peakAt = k;
        }
    }
    // Walk back over the rise: a waveform crosses zero every half cycle, so the attack is taken to
    // go on while some sample of the last half millisecond still reaches a third of the peak.
    const long span = std::max<long>(1, audio.sampleRate / 2000);
    long start = peakAt;
    while (start > from) {
        long earliest = -1;
        for (long k = std::max(from, start - span); k < start; ++k) {
            if (std::abs(audio.samples[static_cast<size_t>(k)]) >= peak / 3) {
                earliest = k;
                break;
            }
        }
        if (earliest < 0) break;
        start = earliest;
    }
    return static_cast<double>(start) / audio.sampleRate;
}

void BandEnergies(const MonoAudio& audio, double seconds, aubio_fft_t* fft, fvec_t* frame, cvec_t* spectrum,
                  AutoCharter::Onset& onset) {
    const auto start = static_cast<size_t>(std::max(0.0, seconds * audio.sampleRate));
    for (uint_t k = 0; k < BAND_WINDOW; ++k) {
        const size_t at = start + k;
        // A Hann window keeps the band split from smearing the kick's lows into the highs.
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * k / (BAND_WINDOW - 1));
        frame->data[k] = at < audio.samples.size() ? static_cast<smpl_t>(audio.samples[at] * w) : 0;
    }
    aubio_fft_do(fft, frame, spectrum);
    const double binHz = static_cast<double>(audio.sampleRate) / BAND_WINDOW;
    onset.low = onset.mid = onset.high = 0;
    for (uint_t bin = 1; bin < spectrum->length; ++bin) {
        const double hz = bin * binHz;
        const double power = static_cast<double>(spectrum->norm[bin]) * spectrum->norm[bin];
        if (hz < 150) onset.low += power;
        else if (hz < 2500) onset.mid += power;
        else if (hz > 5000) onset.high += power;
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) return 1.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return std::max(1e-12, values[values.size() / 2]);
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

std::vector<AutoCharter::Onset> AutoCharter::FindOnsets(const MonoAudio& audio, const Progress& progress) {
    std::vector<Onset> onsets;
    if (audio.samples.empty() || audio.sampleRate <= 0) return onsets;
    const auto rate = static_cast<uint_t>(audio.sampleRate);
    Owned<aubio_onset_t, del_aubio_onset> detector(new_aubio_onset("specflux", WINDOW, HOP, rate));
    Owned<fvec_t, del_fvec> in(new_fvec(HOP));
    Owned<fvec_t, del_fvec> out(new_fvec(1));
    Owned<aubio_fft_t, del_aubio_fft> fft(new_aubio_fft(BAND_WINDOW));
    Owned<fvec_t, del_fvec> frame(new_fvec(BAND_WINDOW));
    Owned<cvec_t, del_cvec> spectrum(new_cvec(BAND_WINDOW));
    if (!detector.p || !in.p || !out.p || !fft.p || !frame.p || !spectrum.p) return onsets;
    aubio_onset_set_silence(detector.p, static_cast<smpl_t>(SILENCE_DB));
    aubio_onset_set_minioi_s(detector.p, static_cast<smpl_t>(MIN_ONSET_GAP));
    aubio_onset_set_threshold(detector.p, 0.3f);

    const size_t total = audio.samples.size();
    size_t nextReport = total / 10;
    for (size_t at = 0; at < total; at += HOP) {
        for (uint_t k = 0; k < HOP; ++k) in.p->data[k] = at + k < total ? audio.samples[at + k] : 0.0f;
        aubio_onset_do(detector.p, in.p, out.p);
        if (out.p->data[0] != 0) {
            Onset onset;
            onset.time = RefineOnset(audio, aubio_onset_get_last_s(detector.p), onset.strength);
            if (!onsets.empty() && onset.time - onsets.back().time < MIN_ONSET_GAP) continue;
            BandEnergies(audio, onset.time, fft.p, frame.p, spectrum.p, onset);
            onsets.push_back(onset);
        }
        if (progress && at >= nextReport) {
            progress(static_cast<double>(at) / static_cast<double>(total));
            nextReport += total / 10;
        }
    }
    if (progress) progress(1.0);
    return onsets;
}

std::vector<double> AutoCharter::FindBeats(const MonoAudio& audio, double& bpm) {
    std::vector<double> beats;
    bpm = 0;
    if (audio.samples.empty() || audio.sampleRate <= 0) return beats;
    constexpr uint_t TEMPO_HOP = 512;
    Owned<aubio_tempo_t, del_aubio_tempo> tempo(
        new_aubio_tempo("default", 2048, TEMPO_HOP, static_cast<uint_t>(audio.sampleRate)));
    Owned<fvec_t, del_fvec> in(new_fvec(TEMPO_HOP));
    Owned<fvec_t, del_fvec> out(new_fvec(1));
    if (!tempo.p || !in.p || !out.p) return beats;
    const size_t total = audio.samples.size();
    for (size_t at = 0; at < total; at += TEMPO_HOP) {
        for (uint_t k = 0; k < TEMPO_HOP; ++k) in.p->data[k] = at + k < total ? audio.samples[at + k] : 0.0f;
        aubio_tempo_do(tempo.p, in.p, out.p);
        if (out.p->data[0] != 0) beats.push_back(aubio_tempo_get_last_s(tempo.p));
    }
    bpm = aubio_tempo_get_bpm(tempo.p);
    return beats;
}

AutoCharter::Result AutoCharter::Chart(const MonoAudio& audio, const Progress& progress) {
    Result result;
    std::vector<Onset> onsets = FindOnsets(audio, progress);
    result.beats = FindBeats(audio, result.bpm);

    // Each band against its usual level in this song, so a bass-heavy mix does not turn every hit
    // into a kick.
    std::vector<double> lows, mids, highs;
    double loudest = 1e-9;
    for (const Onset& o : onsets) {
        lows.push_back(o.low);
        mids.push_back(o.mid);
        highs.push_back(o.high);
        loudest = std::max(loudest, o.strength);
    }
    const double lowRef = Median(lows), midRef = Median(mids), highRef = Median(highs);
    for (const Onset& o : onsets) {
        const double low = o.low / lowRef, mid = o.mid / midRef, high = o.high / highRef;
        int pad = GmDrumMap::HIHAT;
        if (low >= mid && low >= high) pad = GmDrumMap::KICK;
        else if (mid >= high) pad = GmDrumMap::SNARE;
        const int velocity = std::clamp(static_cast<int>(std::lround(127 * o.strength / loudest)), 1, 127);
        result.chart.hits.push_back({pad, o.time, velocity, false});
    }

    // Bars of four beats; the phase whose beats carry the most kicks is the downbeat.
    if (result.beats.size() >= 4) {
        std::array<int, 4> kicksAt{};
        for (size_t b = 0; b < result.beats.size(); ++b) {
            for (const ChartHit& hit : result.chart.hits) {
                if (hit.pad == GmDrumMap::KICK && std::abs(hit.time - result.beats[b]) < 0.05) ++kicksAt[b % 4];
            }
        }
        const auto phase = static_cast<size_t>(std::max_element(kicksAt.begin(), kicksAt.end()) - kicksAt.begin());
        for (size_t b = phase; b < result.beats.size(); b += 4) result.chart.bars.push_back(result.beats[b]);
    }
    for (ChartHit& hit : result.chart.hits) {
        for (double bar : result.chart.bars) {
            if (std::abs(hit.time - bar) < 0.05) hit.downbeat = true;
        }
    }
    // A crash on the strongest downbeat hit of every section.
    for (size_t section = 0; section < result.chart.bars.size(); section += BARS_A_SECTION) {
        const double from = result.chart.bars[section];
        const double to = section + BARS_A_SECTION < result.chart.bars.size()
                              ? result.chart.bars[section + BARS_A_SECTION]
                              : audio.Seconds();
        const ChartHit* best = nullptr;
        for (const ChartHit& hit : result.chart.hits) {
            if (hit.downbeat && hit.time >= from - 0.05 && hit.time < to && (!best || hit.velocity > best->velocity))
                best = &hit;
        }
        if (best) result.chart.hits.push_back({GmDrumMap::CRASH, best->time, best->velocity, true});
    }
    result.chart.Enforce(ChartDifficulty::Hard);
    return result;
}

std::vector<std::uint8_t> AutoCharter::ToGeneralMidi(const SongChart& chart, double bpm) {
    using engine::midi::MidiEvent;
    // The hits are placed by their seconds; the tempo only helps an editor show a beat grid.
    const double safeBpm = bpm > 30 && bpm < 300 ? bpm : 120.0;
    const auto micros = static_cast<std::uint32_t>(std::lround(60e6 / safeBpm));
    constexpr std::uint16_t PPQ = 960;
    const double ticksPerSecond = PPQ * 1e6 / micros;
    engine::midi::MidiFile file;
    file.format = 1;
    file.division = PPQ;
    engine::midi::MidiTrack tempo;
    // A first bar that ends on the first downbeat, so the editor's bar lines meet the song's.
    const double firstBar = chart.bars.empty() ? 0.0 : chart.bars.front();
    if (firstBar > 0.05) {
        tempo.push_back(MidiEvent::Tempo(0, static_cast<std::uint32_t>(std::lround(firstBar * 1e6 / 4))));
        tempo.push_back(MidiEvent::TimeSignature(0, 4, 2));
        tempo.push_back(MidiEvent::Tempo(4 * PPQ, micros));
    } else {
        tempo.push_back(MidiEvent::Tempo(0, micros));
        tempo.push_back(MidiEvent::TimeSignature(0, 4, 2));
    }
    file.tracks.push_back(std::move(tempo));
    auto tickOf = [&](double seconds) -> std::uint64_t {
        if (firstBar > 0.05) {
            if (seconds <= firstBar) return static_cast<std::uint64_t>(std::llround(seconds / firstBar * 4 * PPQ));
            return 4 * PPQ + static_cast<std::uint64_t>(std::llround((seconds - firstBar) * ticksPerSecond));
        }
        return static_cast<std::uint64_t>(std::llround(seconds * ticksPerSecond));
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
        const auto key = static_cast<std::uint8_t>(GmDrumMap::KeyOfPad(hit.pad));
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
