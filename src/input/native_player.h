// NativePlayer: the application-wide low-latency sample player the game calls (drum pads, the
// props of the level scenes). It remembers every id it loaded so that loading the main menu can
// unload them all, and plays at the volume of the settings read at each play, so a moved slider
// applies to the next tap.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

class NativePlayer : public engine::Component {
public:
    // The ids loaded since the last unload, in load order.
    std::vector<int> soundsList;

    int LoadSound(const std::string& songName);
    // At the DrumsVolume setting.
    void PlayDrumSound(int songID);
    // The same, starting on DSP frame `frame` (a tap's sound, timed from the tap) at `level` of it.
    void PlayDrumSound(int songID, int64_t frame, float level = 1.0f);
    // At the EffectsVolume setting.
    void PlayOtherSound(int songID);
    void UnLoadAllSounds();
};
