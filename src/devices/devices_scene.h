// DevicesScene: the input devices page (DevicesPage): the learn column on the left with a button
// and a binding line for each pad, the MIDI ports and a status line; the calibration column on
// the right with its start button, result, the offset in force for this audio output, the flash
// and the two buttons that move it; a back button at the bottom.
#pragma once

#include "engine/core/scene.h"

class DevicesScene {
public:
    static constexpr const char* NAME = "DevicesScene";

    static void Build(engine::Scene& scene);
    // The scene, and the way to it from the settings panels outside the levels.
    static void Register();
};
