// Tap: one hit on a pad, whatever made it. Every device builds one where the hit happened (a
// touch or a key from its event's arrival, a drum kit on its MIDI thread, a MIDI file from its
// own timeline) and hands it to the pad, which judges it; the judgement carries it on to whoever
// listens (timing results, replays, the events log).
//
// `moment` is on the audio clock: DSP seconds, as AudioSettings::dspTime counts them, so it can
// be turned into the song position the chart clock read then and the frame a sound should start on.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_format.h"

enum class TapSource { Touch, Key, Gamepad, Kit, File };

struct Tap {
    static constexpr int FULL_VELOCITY = 127;

    int pad = 0;
    double moment = 0.0;
    TapSource source = TapSource::Touch;
    int velocity = FULL_VELOCITY;  // 1 to 127; touches, keys and buttons strike at full strength
    // The device started the strike's sample itself (a live kit does, on its own thread, as the
    // strike comes in), so the pad must not sound it again.
    bool sounded = false;

    int64_t Frame() const { return static_cast<int64_t>(moment * engine::SAMPLE_RATE + 0.5); }
    // The sample level of the strike: a ghost note (a soft strike) is quiet, a full one whole.
    float Level() const;
    bool SoundedByDevice() const { return sounded; }

    static std::string_view SourceName(TapSource source);
};
