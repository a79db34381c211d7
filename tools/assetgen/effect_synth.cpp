#include "tools/assetgen/effect_synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/formant_voice.h"
#include "tools/assetgen/rng.h"

namespace assetgen {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Vowel formants (Hz) of an adult voice.
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel A = {750, 1200, 2500};
constexpr Vowel I = {300, 2300, 3000};
constexpr Vowel U = {330, 800, 2300};
constexpr Vowel O = {450, 850, 2450};
constexpr Vowel M = {250, 1100, 2300};  // a hummed nasal

VoiceShape Shape(double time, double pitch, Vowel vowel, double loudness, double breath, double scale = 1.0) {
    return {time, pitch, vowel.f1 * scale, vowel.f2 * scale, vowel.f3 * scale, loudness, breath};
}

// A short burst of band-limited noise with an exponential decay: the mechanical part of a click.
void AddTick(AudioBuffer& out, double at, double frequency, double decaySeconds, double gain, Rng& rng) {
    Resonator body;
    body.Tune(frequency, frequency / 3.0, out.sampleRate);
    const auto start = static_cast<std::size_t>(at * out.sampleRate);
    const auto length = static_cast<std::size_t>(decaySeconds * 6 * out.sampleRate);
    if (out.Frames() < start + length) out.Resize(start + length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / out.sampleRate;
        const double excitation = i < 48 ? rng.Range(-1.0, 1.0) : 0.0;
        const double decay = std::exp(-t / decaySeconds);
        out.At(start + i, 0) += static_cast<float>(
            gain * (body.Process(static_cast<float>(excitation)) * 4.0 + 0.2 * rng.Range(-1.0, 1.0) * decay * decay));
    }
}

}  // namespace

void EffectSynth::Room(AudioBuffer& buffer, double wet, double size) {
    const double delays[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    const double allpasses[2] = {0.005, 0.0017};
    const std::size_t frames = buffer.Frames();
    const auto tail = static_cast<std::size_t>(size * 1.5 * buffer.sampleRate);
    buffer.Resize(frames + tail);
    for (int c = 0; c < buffer.channels; ++c) {
        std::vector<float> dry(buffer.Frames());
        for (std::size_t i = 0; i < dry.size(); ++i) dry[i] = buffer.At(i, c);
        std::vector<float> sum(dry.size(), 0.0f);
        for (double d : delays) {
            const auto delay = static_cast<std::size_t>(d * (1.0 + 0.07 * c) * buffer.sampleRate);
            const double feedback = std::pow(0.001, d / size);
            std::vector<float> line(dry.size(), 0.0f);
            for (std::size_t i = 0; i < dry.size(); ++i) {
                line[i] = dry[i] + (i >= delay ? static_cast<float>(feedback * line[i - delay]) : 0.0f);
                sum[i] += line[i] * 0.25f;
            }
        }
        for (double d : allpasses) {
            const auto delay = static_cast<std::size_t>(d * buffer.sampleRate);
            std::vector<float> out(sum.size(), 0.0f);
            for (std::size_t i = 0; i < sum.size(); ++i) {
                const float delayedIn = i >= delay ? sum[i - delay] : 0.0f;
                const float delayedOut = i >= delay ? out[i - delay] : 0.0f;
                out[i] = -0.7f * sum[i] + delayedIn + 0.7f * delayedOut;
            }
            sum = out;
        }
        for (std::size_t i = 0; i < dry.size(); ++i) buffer.At(i, c) = static_cast<float>(dry[i] + wet * sum[i]);
    }
    buffer.FadeOut(0.05);
}

AudioBuffer EffectSynth::Cat() {
    Rng rng(0xCA7);
    // "mi-a-ow": a small throat (formants raised by half), the pitch rising then falling.
    const double s = 1.5;
    const std::vector<VoiceShape> shapes = {Shape(0.00, 560, I, 0.0, 0.15, s), Shape(0.06, 620, I, 0.8, 0.10, s),
                                            Shape(0.22, 780, A, 1.0, 0.08, s), Shape(0.45, 700, A, 0.9, 0.08, s),
                                            Shape(0.65, 540, U, 0.6, 0.12, s), Shape(0.80, 480, U, 0.0, 0.2, s)};
    AudioBuffer cat = FormantVoice::Render(shapes, RATE, rng, 6.0, 0.015);
    Room(cat, 0.12, 0.3);
    return cat;
}

AudioBuffer EffectSynth::LightSwitch() {
    Rng rng(0x5717C4);
    AudioBuffer out(RATE, 1, static_cast<std::size_t>(0.2 * RATE));
    AddTick(out, 0.000, 2600, 0.004, 1.0, rng);  // the rocker snapping over
    AddTick(out, 0.000, 5200, 0.002, 0.5, rng);
    AddTick(out, 0.000, 190, 0.015, 0.6, rng);    // the plate and the wall behind it
    AddTick(out, 0.028, 3800, 0.003, 0.45, rng);  // the contact settling
    Room(out, 0.08, 0.15);
    return out;
}

AudioBuffer EffectSynth::EvilLaugh(int variant) {
    Rng rng(0xE1F + static_cast<std::uint64_t>(variant));
    const double basePitch = variant == 1 ? 125 : variant == 2 ? 92 : 165;
    const int has = variant == 1 ? 4 : variant == 2 ? 5 : 6;
    const double beat = variant == 2 ? 0.24 : variant == 3 ? 0.16 : 0.2;
    std::vector<VoiceShape> shapes;
    // "Mwaaah", a long opening syllable...
    shapes.push_back(Shape(0.00, basePitch * 0.9, M, 0.0, 0.05));
    shapes.push_back(Shape(0.08, basePitch * 0.95, M, 0.35, 0.05));
    shapes.push_back(Shape(0.16, basePitch * 1.0, U, 0.6, 0.05));
    shapes.push_back(Shape(0.26, basePitch * 1.25, A, 1.0, 0.06));
    shapes.push_back(Shape(0.55, basePitch * 1.1, A, 0.9, 0.08));
    shapes.push_back(Shape(0.62, basePitch * 1.0, A, 0.0, 0.5));
    // ...then "ha-ha-ha", each syllable a breath then a vowel, falling (rising for the third laugh).
    double t = 0.68;
    for (int i = 0; i < has; ++i) {
        const double drift = variant == 3 ? 1.0 + 0.05 * i : 1.0 - 0.04 * i;
        const double pitch = basePitch * 1.2 * drift;
        shapes.push_back(Shape(t, pitch, A, 0.0, 0.9));
        shapes.push_back(Shape(t + 0.03, pitch, A, 0.35, 0.85));
        shapes.push_back(Shape(t + 0.06, pitch * 1.08, A, 1.0, 0.1));
        shapes.push_back(Shape(t + beat * 0.65, pitch * 0.95, A, 0.8, 0.15));
        shapes.push_back(Shape(t + beat * 0.8, pitch * 0.9, A, 0.0, 0.5));
        t += beat;
    }
    shapes.push_back(Shape(t + 0.1, basePitch, A, 0.0, 0.5));
    AudioBuffer laugh = FormantVoice::Render(shapes, RATE, rng, 5.0, 0.02);
    Room(laugh, 0.35, 0.9);  // a cavernous hall
    return laugh;
}

AudioBuffer EffectSynth::Boo(int variant) {
    Rng rng(0xB00 + static_cast<std::uint64_t>(variant));
    const double length = variant == 1 ? 1.6 : variant == 2 ? 2.2 : 2.8;
    const int voices = 26;
    AudioBuffer crowd(RATE, 2, static_cast<std::size_t>((length + 0.5) * RATE));
    for (int v = 0; v < voices; ++v) {
        const double onset = rng.Range(0.0, 0.35);
        const double duration = length * rng.Range(0.65, 1.0);
        const double pitch = rng.Chance(0.6) ? rng.Range(95, 140) : rng.Range(170, 240);
        const Vowel vowel = rng.Chance(0.5) ? U : O;
        const double scale = pitch > 160 ? 1.15 : 1.0;
        const std::vector<VoiceShape> shapes = {Shape(0.0, pitch * 1.05, vowel, 0.0, 0.3, scale),
                                                Shape(0.25, pitch, vowel, 1.0, 0.25, scale),
                                                Shape(duration * 0.7, pitch * 0.93, vowel, 0.85, 0.25, scale),
                                                Shape(duration, pitch * 0.85, U, 0.0, 0.35, scale)};
        const AudioBuffer voice = FormantVoice::Render(shapes, RATE, rng, rng.Range(4.0, 6.5), 0.025);
        const double pan = rng.Range(0.15, 0.85);
        const auto start = static_cast<std::size_t>(onset * RATE);
        for (std::size_t i = 0; i < voice.Frames() && start + i < crowd.Frames(); ++i) {
            crowd.At(start + i, 0) += static_cast<float>(voice.samples[i] * std::sqrt(1.0 - pan));
            crowd.At(start + i, 1) += static_cast<float>(voice.samples[i] * std::sqrt(pan));
        }
    }
    Room(crowd, 0.3, 0.7);
    return crowd;
}

AudioBuffer EffectSynth::Click() {
    Rng rng(0xC11C);
    AudioBuffer out(RATE, 1, static_cast<std::size_t>(0.06 * RATE));
    AddTick(out, 0.0, 3200, 0.0025, 0.8, rng);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        out.samples[i] += static_cast<float>(0.5 * std::sin(TWO_PI * 1750 * t) * std::exp(-t / 0.008));
    }
    out.FadeOut(0.01);
    return out;
}

AudioBuffer EffectSynth::ElectronicHit() {
    // A laser "zap": a sine falling fast from high to low, a square an octave above it, and a noise
    // click on the first frames so the hit is heard the moment it starts.
    Rng rng(0x2A9);
    const double length = 0.45;
    AudioBuffer out(RATE, 1, static_cast<std::size_t>(length * RATE));
    double phase = 0;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double frequency = 110 + 1500 * std::exp(-t / 0.035);
        phase += frequency / RATE;
        phase -= std::floor(phase);
        const double sine = std::sin(TWO_PI * phase);
        const double square = std::fmod(phase * 2.0, 1.0) < 0.5 ? 1.0 : -1.0;
        const double body = std::exp(-t / 0.16);
        const double click = i < 240 ? rng.Range(-1.0, 1.0) * (1.0 - i / 240.0) : 0.0;
        out.samples[i] = static_cast<float>(0.75 * sine * body + 0.18 * square * std::exp(-t / 0.06) + 0.35 * click);
    }
    out.FadeOut(0.02);
    return out;
}

}  // namespace assetgen
