// GalleryScene: a showcase of the engine's pieces in the game's look, for a person to check them
// by eye: sprites (tinted, faded, mirrored, rotated), outlined texts in every alignment, a looping
// animation, a particle emitter that can be switched off, a slider, and pads that can be pressed
// and dragged. Not part of the game's build list: start it with --scene Gallery.
#pragma once

#include "engine/core/scene.h"

class GalleryScene {
public:
    static constexpr const char* NAME = "Gallery";
    static void Build(engine::Scene& scene);
};
