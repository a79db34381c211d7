// Renders MIDI with FluidSynth, offline and faster than real time: the synthesiser is run block by
// block up to each event's sample time, then the event is applied, so every run gives the same audio.
#pragma once

#include <string>
#include <vector>

#include "engine/midi/midi_sequence.h"
#include "tools/assetgen/audio_buffer.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace assetgen {

struct FluidOptions {
    int sampleRate = 48000;
    bool reverb = true;
    bool chorus = true;
    double gain = 0.4;
    double reverbRoom = 0.55;
    double reverbLevel = 0.5;
};

class FluidRenderer {
public:
    explicit FluidRenderer(const FluidOptions& options = {});
    ~FluidRenderer();
    FluidRenderer(const FluidRenderer&) = delete;
    FluidRenderer& operator=(const FluidRenderer&) = delete;

    // Loads a soundfont; returns its id (> 0), or -1 with the reason in `error`.
    int LoadSoundfont(const std::string& path, std::string& error);
    // Gives `channel` the preset (bank, program) of the soundfont `fontId`.
    void SelectPreset(int channel, int fontId, int bank, int program);

    // Renders events in order, each applied at its sample time, and `tailSeconds` after the last one.
    AudioBuffer Render(const std::vector<engine::midi::SequencedEvent>& events, double tailSeconds);
    // Applies one event at once, then renders `frames` frames; for building short sounds by hand.
    void Apply(const engine::midi::MidiEvent& event);
    void RenderInto(AudioBuffer& out, std::size_t frames);

private:
    FluidOptions options;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

}  // namespace assetgen
