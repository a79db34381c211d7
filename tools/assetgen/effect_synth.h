// Sound effects made by synthesis rather than from recordings: the cat, the light switch, three evil
// laughs, the crowd's boos, the button click and the computer pad's electronic hit. Each is
// deterministic for its seed.
#pragma once

#include "tools/assetgen/audio_buffer.h"

namespace assetgen {

class EffectSynth {
public:
    static constexpr int RATE = 48000;

    static AudioBuffer Cat();
    static AudioBuffer LightSwitch();
    // variant 1 to 3
    static AudioBuffer EvilLaugh(int variant);
    // variant 1 to 3; stereo, a crowd spread across the room
    static AudioBuffer Boo(int variant);
    static AudioBuffer Click();
    static AudioBuffer ElectronicHit();

private:
    // A few comb and all-pass filters: a small room around a dry sound.
    static void Room(AudioBuffer& buffer, double wet, double size);
};

}  // namespace assetgen
