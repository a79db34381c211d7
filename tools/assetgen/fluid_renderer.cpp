#include "tools/assetgen/fluid_renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace assetgen {

namespace {

constexpr std::size_t BLOCK_FRAMES = 4096;

// FluidSynth's warnings (presets missing on the unused drum channel, and so on) would only clutter
// the build log; errors still reach stderr.
void QuietLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

// FluidSynth fills its shared conversion and interpolation tables when the first synthesiser is
// made, and a second thread making one at the same moment may start rendering before they are
// full: the same song then comes out with other bytes now and then. One synthesiser made and
// dropped under a once-flag lets every renderer start only after the tables are whole.
void FillSharedTables() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_settings_t* first = new_fluid_settings();
        delete_fluid_synth(new_fluid_synth(first));
        delete_fluid_settings(first);
    });
}

}  // namespace

FluidRenderer::FluidRenderer(const FluidOptions& options) : options(options) {
    QuietLogs();
    FillSharedTables();
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", options.sampleRate);
    fluid_settings_setnum(settings, "synth.gain", options.gain);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.reverb.active", options.reverb ? 1 : 0);
    fluid_settings_setint(settings, "synth.chorus.active", options.chorus ? 1 : 0);
    fluid_settings_setnum(settings, "synth.reverb.room-size", options.reverbRoom);
    fluid_settings_setnum(settings, "synth.reverb.level", options.reverbLevel);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.4);
    fluid_settings_setnum(settings, "synth.reverb.width", 0.9);
    synth = new_fluid_synth(settings);
}

FluidRenderer::~FluidRenderer() {
    if (synth != nullptr) delete_fluid_synth(synth);
    if (settings != nullptr) delete_fluid_settings(settings);
}

int FluidRenderer::LoadSoundfont(const std::string& path, std::string& error) {
    const int id = fluid_synth_sfload(synth, path.c_str(), 1);
    if (id == FLUID_FAILED) {
        error = "cannot load soundfont " + path;
        return -1;
    }
    return id;
}

void FluidRenderer::SelectPreset(int channel, int fontId, int bank, int program) {
    fluid_synth_program_select(synth, channel, fontId, bank, program);
}

void FluidRenderer::Apply(const engine::midi::MidiEvent& event) {
    using engine::midi::MidiEventKind;
    const int channel = event.channel;
    switch (event.kind) {
        case MidiEventKind::NoteOn:
            if (event.data2 == 0) {
                fluid_synth_noteoff(synth, channel, event.data1);
            } else {
                fluid_synth_noteon(synth, channel, event.data1, event.data2);
            }
            break;
        case MidiEventKind::NoteOff: fluid_synth_noteoff(synth, channel, event.data1); break;
        case MidiEventKind::ControlChange: fluid_synth_cc(synth, channel, event.data1, event.data2); break;
        case MidiEventKind::ProgramChange: fluid_synth_program_change(synth, channel, event.data1); break;
        case MidiEventKind::PitchBend: fluid_synth_pitch_bend(synth, channel, event.data1 | (event.data2 << 7)); break;
        case MidiEventKind::ChannelPressure: fluid_synth_channel_pressure(synth, channel, event.data1); break;
        case MidiEventKind::PolyPressure: fluid_synth_key_pressure(synth, channel, event.data1, event.data2); break;
        default: break;  // meta and system-exclusive events carry nothing for the synthesiser
    }
}

void FluidRenderer::RenderInto(AudioBuffer& out, std::size_t frames) {
    std::vector<float> left(BLOCK_FRAMES), right(BLOCK_FRAMES);
    while (frames > 0) {
        const std::size_t count = std::min(frames, BLOCK_FRAMES);
        fluid_synth_write_float(synth, static_cast<int>(count), left.data(), 0, 1, right.data(), 0, 1);
        for (std::size_t i = 0; i < count; ++i) {
            if (out.channels == 1) {
                out.samples.push_back(0.5f * (left[i] + right[i]));
            } else {
                out.samples.push_back(left[i]);
                out.samples.push_back(right[i]);
            }
        }
        frames -= count;
    }
}

AudioBuffer FluidRenderer::Render(const std::vector<engine::midi::SequencedEvent>& events, double tailSeconds) {
    AudioBuffer out(options.sampleRate, 2, 0);
    std::int64_t rendered = 0;
    for (const engine::midi::SequencedEvent& item : events) {
        if (item.sampleTime > rendered) {
            RenderInto(out, static_cast<std::size_t>(item.sampleTime - rendered));
            rendered = item.sampleTime;
        }
        Apply(item.event);
    }
    RenderInto(out, static_cast<std::size_t>(tailSeconds * options.sampleRate));
    return out;
}

}  // namespace assetgen
