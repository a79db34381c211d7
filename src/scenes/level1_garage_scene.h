// Level1GarageScene: the scene of level 1, "Level1Garage": a garage at night with a lamp on a cord
// above the kick, a wall switch, a cat on the loudspeaker, the drum kit of six pads, the running
// score and combo displays, and the level's popups (stage chooser and pause menu, end-of-stage
// summary, info popup, countdown, settings panel), run by Level1Controller.
//
// Every object path the level's components look up is made here. The pads stand in a row across
// the bottom of a 16:9 view with their targets at TARGET_Y, so a note released 6.5 units above its
// target starts inside the view and falls onto it.
#pragma once

#include <array>
#include <memory>

#include "engine/core/scene.h"

namespace engine {
class AudioClip;
}

class Level1GarageScene {
public:
    static constexpr const char* NAME = "Level1Garage";
    static constexpr int BUILD_INDEX = 2;
    static constexpr int LEVEL = 1;
    // The notes of this scene: "Purple", "Yellow" and "ElectricityBoltParticle" with their pictures.
    static constexpr const char* NOTE_TEMPLATE = "Prefabs/GarageNote";

    static constexpr int PAD_COUNT = 6;
    // World x of each pad, in pad order (kick, snare drum, hi-hat, tom, crash, computer); from left
    // to right the kit reads hi-hat, snare drum, kick, tom, crash, computer.
    static constexpr std::array<float, PAD_COUNT> PAD_X = {-1.25f, -3.75f, -6.25f, 1.25f, 3.75f, 6.25f};
    static constexpr float PAD_Y = -3.3f;
    static constexpr float TARGET_Y = -2.6f;
    // Width of the kit's reference sprite ("tmpSprite", the rug under the kit).
    static constexpr float KIT_WIDTH = 16.4f;

    using PadClips = std::array<std::shared_ptr<engine::AudioClip>, PAD_COUNT>;

    // Registers the scene (replacing any earlier scene of the name) and the note template.
    static void Register();
    // Builds the scene with the packaged song and drum samples.
    static void Build(engine::Scene& scene);
    // Builds the scene's objects around the given song and pad clips (tests give generated ones).
    static void BuildObjects(std::shared_ptr<engine::AudioClip> song, const PadClips& padClips);
    static void RegisterNoteTemplate();
};
