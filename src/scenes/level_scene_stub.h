// LevelSceneStub: a bare level for the tests and benchmarks of the chart, the notes and the pads:
// only the objects the chart player and the notes look up (the level controller with the song
// clip, the six pads with their targets, drum clips, touch areas, gestures and judgement displays,
// the kit's frame animations and pad keys, the score and combo displays, the notes controller, the
// note pool and an IndependentTime), with no art, popups or props. The game's own level scenes are
// the venues built on LevelKit.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "src/chart/chart_limits.h"
#include "engine/core/scene.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine
class UIDrumButton;

class LevelSceneStub {
public:
    using PadClips = std::array<std::shared_ptr<engine::AudioClip>, PAD_COUNT>;
    // Adds the pad component to a pad's object (the kick, drum and computer pads when none is given).
    using PadMaker = std::function<UIDrumButton*(engine::GameObject& pad)>;

    // Builds the objects of a level scene around the given song and drum clips.
    static void BuildObjects(std::shared_ptr<engine::AudioClip> song, const PadClips& padClips,
                             const PadMaker& makePad = nullptr);
};
