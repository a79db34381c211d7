// LevelSceneStub: plain level scenes ("Level1Garage", "Level3Party", "Level2Club", "Level4Techno",
// "Level5Ibiza" at build indices 2 to 6) holding the objects the chart player and the notes look up:
// the level controller with the song clip, the six pads with their targets, drum clips, touch areas,
// gestures and judgement displays (the kit with its frame animations and pad keys), the score and
// combo displays, the notes controller, the note pool and an IndependentTime. The dressed level
// scenes replace them.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/scene.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine
class UIDrumButton;

class LevelSceneStub {
public:
    static constexpr int FIRST_BUILD_INDEX = 2;
    static constexpr int PAD_COUNT = 6;
    using PadClips = std::array<std::shared_ptr<engine::AudioClip>, PAD_COUNT>;
    // Adds the pad component to a pad's object (the kick, drum and computer pads when none is given).
    using PadMaker = std::function<UIDrumButton*(engine::GameObject& pad)>;

    // Registers the five level scenes.
    static void RegisterAll();
    // Builds the scene of level 1 to 5 with its packaged song and drum samples.
    static void Build(int level);
    // Builds the objects of a level scene around the given song and drum clips.
    static void BuildObjects(std::shared_ptr<engine::AudioClip> song, const PadClips& padClips,
                             const PadMaker& makePad = nullptr);
};
