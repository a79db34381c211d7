#include "src/songs/auto_charter.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_decoder.h"
#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"
#include "src/devices/gm_drum_map.h"

namespace {

constexpr uint_t HOP = 256;
constexpr uint_t WINDOW = 1024;
constexpr uint_t BAND_WINDOW = 1024;
constexpr double SILENCE_DB = -45.0;
constexpr double MIN_ONSET_GAP = 0.03;
constexpr int BARS_A_SECTION = 8;
// The pads an automatic chart uses.
constexpr int KICK = 0, SNARE = 1, HIHAT = 2, CRASH = 4;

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

// The flux frame only says which few hundred samples hold the attack. Within them the attack is
// where the level jumps most: the largest rise of a short energy envelope (1 ms steps) from one
// step to the next marks its start to within a step.
double RefineOnset(const MonoAudio& audio, double roughSeconds, double& peak) {
    const auto n = static_cast<long>(audio.samples.size());
    const long step = std::max<long>(1, audio.sampleRate / 1000);
    const long centre = std::lround(roughSeconds * audio.sampleRate);
    const long from = std::clamp<long>(centre - static_cast<long>(WINDOW) / 2 - step, 0, n);
    const long to = std::clamp<long>(centre + static_cast<long>(WINDOW) / 2, 0, n);
    auto energy = [&](long at) {
        double sum = 0;
        for (long k = at; k < std::min(n, at + step); ++k) sum += audio.samples[static_cast<size_t>(k)] * audio.samples[static_cast<size_t>(k)];
        return sum;
    };
    peak = 0;
    double bestRise = -1;
    long bestAt = centre;
    double before = energy(from);
    for (long at = from + step; at + step <= to; at += step) {
        const double now = energy(at);
        if (now - before > bestRise) {
            bestRise = now - before;
            bestAt = at;
        }
        before = now;
    }
    for (long k = bestAt; k < std::min(n, bestAt + 10 * step); ++k) peak = std::max<double>(peak, std::abs(audio.samples[static_cast<size_t>(k)]));
    return static_cast<double>(std::clamp(bestAt, 0L, n)) / audio.sampleRate;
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

std::vector<float> AutoCharter::OnsetStrength(const MonoAudio& audio, const Progress& progress) {
    std::vector<float> strength;
    if (audio.samples.empty() || audio.sampleRate <= 0) return strength;
    Owned<aubio_fft_t, del_aubio_fft> fft(new_aubio_fft(WINDOW));
    Owned<fvec_t, del_fvec> frame(new_fvec(WINDOW));
    Owned<fvec_t, del_fvec> complex(new_fvec(WINDOW));
    if (!fft.p || !frame.p || !complex.p) return strength;
    std::vector<float> hann(WINDOW), previous(WINDOW / 2 + 1, 0.0f), magnitude(WINDOW / 2 + 1);
    for (uint_t k = 0; k < WINDOW; ++k) hann[k] = static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * k / (WINDOW - 1)));
    const size_t total = audio.samples.size();
    strength.reserve(total / HOP + 1);
    size_t nextReport = total / 10;
    // Spectral flux: how much the magnitude spectrum grew since the last hop, summed over the bins.
    // Only magnitudes are needed, so the transform's complex output is read directly.
    for (size_t at = 0; at < total; at += HOP) {
        for (uint_t k = 0; k < WINDOW; ++k) {
            const size_t i = at + k;
            frame.p->data[k] = i < total ? audio.samples[i] * hann[k] : 0.0f;
        }
        aubio_fft_do_complex(fft.p, frame.p, complex.p);
        // Layout: real parts of bins 0..N/2, then imaginary parts of bins N/2-1 down to 1.
        // Log-compressed magnitudes let a drum hit show through a loud sustained chord.
        magnitude[0] = std::log1p(100.0f * std::abs(complex.p->data[0]));
        for (uint_t bin = 1; bin < WINDOW / 2; ++bin) {
            const float re = complex.p->data[bin], im = complex.p->data[WINDOW - bin];
            magnitude[bin] = std::log1p(100.0f * std::sqrt(re * re + im * im));
        }
        magnitude[WINDOW / 2] = std::log1p(100.0f * std::abs(complex.p->data[WINDOW / 2]));
        float flux = 0;
        for (size_t bin = 0; bin < magnitude.size(); ++bin) flux += std::max(0.0f, magnitude[bin] - previous[bin]);
        previous.swap(magnitude);
        strength.push_back(std::isfinite(flux) ? flux : 0.0f);
        if (progress && at >= nextReport) {
            progress(0.8 * static_cast<double>(at) / static_cast<double>(total));
            nextReport += total / 10;
        }
    }
    return strength;
}

std::vector<AutoCharter::Onset> AutoCharter::FindOnsets(const MonoAudio& audio, const Progress& progress) {
    std::vector<Onset> onsets;
    const std::vector<float> flux = OnsetStrength(audio, progress);
    if (flux.empty()) return onsets;
    Owned<aubio_fft_t, del_aubio_fft> fft(new_aubio_fft(BAND_WINDOW));
    Owned<fvec_t, del_fvec> frame(new_fvec(BAND_WINDOW));
    Owned<cvec_t, del_cvec> spectrum(new_cvec(BAND_WINDOW));
    if (!fft.p || !frame.p || !spectrum.p) return onsets;
    // A peak of the flux counts when it stands above the local median by a margin, so a loud
    // passage does not turn every frame into an onset and a quiet one still shows its hits.
    const double hopSeconds = static_cast<double>(HOP) / audio.sampleRate;
    const auto half = static_cast<long>(std::lround(0.15 / hopSeconds));
    float loudest = 0;
    for (float v : flux) loudest = std::max(loudest, v);
    const float floor = loudest * 0.002f;
    std::vector<float> window;
    const float silence = static_cast<float>(std::pow(10.0, SILENCE_DB / 20.0));
    for (long k = 1; k + 1 < static_cast<long>(flux.size()); ++k) {
        const float v = flux[static_cast<size_t>(k)];
        if (v < floor || v < flux[static_cast<size_t>(k - 1)] || v < flux[static_cast<size_t>(k + 1)]) continue;
        window.clear();
        for (long j = std::max(0L, k - half); j < std::min<long>(static_cast<long>(flux.size()), k + half); ++j)
            window.push_back(flux[static_cast<size_t>(j)]);
        std::nth_element(window.begin(), window.begin() + static_cast<long>(window.size() / 2), window.end());
        if (v < 1.05f * window[window.size() / 2] + floor) continue;
        // The frame of a peak holds the attack somewhere in its window; the refinement finds it.
        const double rough = (static_cast<double>(k) * HOP + WINDOW / 2.0) / audio.sampleRate;
        Onset onset;
        onset.time = RefineOnset(audio, std::max(0.0, rough), onset.strength);
        if (onset.strength < silence) continue;
        if (!onsets.empty() && onset.time - onsets.back().time < MIN_ONSET_GAP) {
            if (onset.strength > onsets.back().strength) onsets.pop_back();
            else continue;
        }
        BandEnergies(audio, onset.time, fft.p, frame.p, spectrum.p, onset);
        onsets.push_back(onset);
    }
    if (progress) progress(1.0);
    return onsets;
}

std::vector<double> AutoCharter::FindBeats(const MonoAudio& audio, double& bpm) {
    std::vector<double> beats;
    bpm = 0;
    const std::vector<float> flux = OnsetStrength(audio);
    if (flux.size() < 64) return beats;
    const double hopSeconds = static_cast<double>(HOP) / audio.sampleRate;
    // The tempo whose beat period best lines the flux up with itself, 60 to 200 beats a minute.
    double bestScore = -1;
    long bestLag = 0;
    const auto minLag = static_cast<long>(60.0 / 200.0 / hopSeconds);
    const auto maxLag = static_cast<long>(60.0 / 60.0 / hopSeconds);
    for (long lag = minLag; lag <= maxLag && lag < static_cast<long>(flux.size()); ++lag) {
        double score = 0;
        for (size_t k = static_cast<size_t>(lag); k < flux.size(); ++k) score += flux[k] * flux[k - static_cast<size_t>(lag)];
        score /= static_cast<double>(flux.size() - static_cast<size_t>(lag));
        // A slight lean towards 90-140 bpm settles the octave between half and double tempo.
        const double tempo = 60.0 / (lag * hopSeconds);
        score *= std::exp(-0.5 * std::pow(std::log2(tempo / 115.0), 2));
        if (score > bestScore) {
            bestScore = score;
            bestLag = lag;
        }
    }
    // Refine the period to a fraction of a hop with the neighbours of the best lag.
    double period = static_cast<double>(bestLag);
    bpm = 60.0 / (period * hopSeconds);
    // The phase that puts the most flux on the beats.
    double bestPhase = 0, bestSum = -1;
    for (long phase = 0; phase < bestLag; ++phase) {
        double sum = 0;
        for (double k = phase; k < static_cast<double>(flux.size()); k += period) sum += flux[static_cast<size_t>(k)];
        if (sum > bestSum) {
            bestSum = sum;
            bestPhase = static_cast<double>(phase);
        }
    }
    for (double k = bestPhase; k < static_cast<double>(flux.size()); k += period) {
        beats.push_back(std::max(0.0, (k * HOP + WINDOW / 2.0) / audio.sampleRate));
    }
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
        int pad = HIHAT;
        if (low >= mid && low >= high) pad = KICK;
        else if (mid >= high) pad = SNARE;
        const int velocity = std::clamp(static_cast<int>(std::lround(127 * o.strength / loudest)), 1, 127);
        result.chart.hits.push_back({pad, o.time, velocity, false});
    }

    // Bars of four beats; the phase whose beats carry the most kicks is the downbeat.
    if (result.beats.size() >= 4) {
        std::array<int, 4> kicksAt{};
        for (size_t b = 0; b < result.beats.size(); ++b) {
            for (const ChartHit& hit : result.chart.hits) {
                if (hit.pad == KICK && std::abs(hit.time - result.beats[b]) < 0.05) ++kicksAt[b % 4];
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
        if (best) result.chart.hits.push_back({CRASH, best->time, best->velocity, true});
    }
    result.chart.Enforce(LevelsDifficulty::HARD);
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
