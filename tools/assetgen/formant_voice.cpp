#include "tools/assetgen/formant_voice.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int RETUNE_FRAMES = 32;

}  // namespace

VoiceShape FormantVoice::At(const std::vector<VoiceShape>& shapes, double time) {
    if (time <= shapes.front().time) return shapes.front();
    for (std::size_t i = 1; i < shapes.size(); ++i) {
        if (time <= shapes[i].time) {
            const VoiceShape& a = shapes[i - 1];
            const VoiceShape& b = shapes[i];
            const double k = (time - a.time) / std::max(b.time - a.time, 1e-9);
            auto mix = [k](double x, double y) { return x + (y - x) * k; };
            return {time,
                    mix(a.pitch, b.pitch),
                    mix(a.f1, b.f1),
                    mix(a.f2, b.f2),
                    mix(a.f3, b.f3),
                    mix(a.loudness, b.loudness),
                    mix(a.breath, b.breath)};
        }
    }
    return shapes.back();
}

AudioBuffer FormantVoice::Render(const std::vector<VoiceShape>& shapes, int sampleRate, Rng& rng, double vibratoHz,
                                 double vibratoDepth) {
    const auto frames = static_cast<std::size_t>(shapes.back().time * sampleRate);
    AudioBuffer out(sampleRate, 1, frames);
    Resonator formants[3];
    double phase = 0;
    double vibratoPhase = rng.Range(0, TWO_PI);
    double tilt = 0;  // one-pole low-pass: the softer top of a real voice
    VoiceShape shape = shapes.front();
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        if (i % RETUNE_FRAMES == 0) {
            shape = At(shapes, t);
            formants[0].Tune(shape.f1, 80 + shape.f1 * 0.08, sampleRate);
            formants[1].Tune(shape.f2, 100 + shape.f2 * 0.06, sampleRate);
            formants[2].Tune(shape.f3, 150 + shape.f3 * 0.05, sampleRate);
        }
        vibratoPhase += TWO_PI * vibratoHz / sampleRate;
        const double pitch = shape.pitch * (1.0 + vibratoDepth * std::sin(vibratoPhase));
        phase += pitch / sampleRate;
        phase -= std::floor(phase);
        const double buzz = 1.0 - 2.0 * phase;  // falling sawtooth: all harmonics, like a glottal pulse train
        tilt += 0.35 * (buzz - tilt);
        const double noise = rng.Range(-1.0, 1.0);
        const auto source = static_cast<float>((1.0 - shape.breath) * tilt + shape.breath * noise);
        const float voiced =
            formants[0].Process(source) + 0.6f * formants[1].Process(source) + 0.25f * formants[2].Process(source);
        out.samples[i] = static_cast<float>(voiced * shape.loudness);
    }
    return out;
}

}  // namespace assetgen
