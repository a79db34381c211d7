#include "tools/assetgen/drum_sampler.h"

#include "engine/midi/midi_event.h"
#include "tools/assetgen/effect_synth.h"
#include "tools/assetgen/fluid_renderer.h"
#include "tools/assetgen/mastering.h"

namespace assetgen {

namespace {

struct KitHit {
    const char* soundfont;
    int key;
    int velocity;
    double seconds;
};

// Which kit and key sounds each pad: the kits follow the General MIDI drum map.
KitHit HitOf(int pad) {
    switch (pad) {
        case KICK: return {"Black_Pearl_4_LV2.sf2", 36, 118, 1.2};
        case SNARE: return {"Red_Zeppelin_4_LV2.sf2", 38, 115, 1.2};
        case HIHAT: return {"Black_Pearl_4_LV2.sf2", 42, 105, 0.8};
        case TOM: return {"Black_Pearl_4_LV2.sf2", 47, 112, 1.6};
        default: return {"Black_Pearl_4_LV2.sf2", 49, 112, 3.0};  // the crash
    }
}

}  // namespace

void DrumSampler::TrimAndNormalize(AudioBuffer& buffer) {
    const float peak = buffer.Peak();
    if (peak <= 0.0f) return;
    // A little above the checker's 1 % onset threshold, so MP3 coding cannot smear the onset later.
    buffer.Trim(peak * 0.02f, peak * 0.001f, 0.05);
    Mastering::NormalizePeak(buffer, PEAK_DB);
}

AudioBuffer DrumSampler::Render(int pad, const std::string& soundfontDir, std::string& error) {
    if (pad == COMPUTER) {
        AudioBuffer hit = EffectSynth::ElectronicHit();
        TrimAndNormalize(hit);
        return hit;
    }
    const KitHit hit = HitOf(pad);
    FluidOptions options;
    options.reverb = false;
    options.chorus = false;
    FluidRenderer renderer(options);
    const int font = renderer.LoadSoundfont(soundfontDir + "/" + hit.soundfont, error);
    if (font < 0) return {};
    renderer.SelectPreset(0, font, 0, 0);
    AudioBuffer out(options.sampleRate, 1, 0);
    renderer.Apply(engine::midi::MidiEvent::NoteOn(0, 0, static_cast<std::uint8_t>(hit.key),
                                                   static_cast<std::uint8_t>(hit.velocity)));
    renderer.RenderInto(out, static_cast<std::size_t>(hit.seconds * options.sampleRate));
    TrimAndNormalize(out);
    return out;
}

}  // namespace assetgen
