// LevelKit: everything a level scene holds whatever its venue: the drum kit of six pads with
// their targets, judgement displays, lane flashes and pad keys; the notes controller and the note
// pool; the running score, misses and combo displays; the countdown, the info popup, the settings
// panel, the stage chooser and pause popup and the end-of-stage popup. A venue adds its backdrop,
// its props under its level controller's object and the controller itself, so a new venue is a
// file of props and a palette, not a copy of a scene.
//
// The pads stand in a row across the bottom of a 16:9 view with their targets at TARGET_Y, so a
// note released 6.5 units above its target starts inside the view and falls onto it.
#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "src/chart/chart_limits.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/color.h"

namespace engine {
class Animation;
class AnimationClip;
class AudioClip;
}  // namespace engine
class LevelsController;

class LevelKit {
public:
    // The notes of every level: "Purple", "Yellow" and "ElectricityBoltParticle" with their pictures.
    static constexpr const char* NOTE_TEMPLATE = "Prefabs/GarageNote";
    // The kit's own pictures (pads, notes, panels), shared by every venue.
    static constexpr const char* KIT_ART = "sprites/garage/";

    // World x of each pad, in pad order (kick, snare drum, hi-hat, tom, crash, computer); from left
    // to right the kit reads hi-hat, snare drum, kick, tom, crash, computer.
    static constexpr std::array<float, PAD_COUNT> PAD_X = {-1.25f, -3.75f, -6.25f, 1.25f, 3.75f, 6.25f};
    static constexpr float PAD_SPACING = 2.5f;
    static constexpr float PAD_Y = -3.3f;
    static constexpr float TARGET_Y = -2.6f;
    // Width of the kit's reference sprite ("tmpSprite", the rug under the kit).
    static constexpr float KIT_WIDTH = 16.4f;

    // Depths shared by the venues: the backdrop far behind, the props in front of it, the kit at 0;
    // popups are placed by their own depths (-60 to -90).
    static constexpr float BACKDROP_Z = 20.0f;
    static constexpr float PROPS_Z = 9.0f;

    using PadClips = std::array<std::shared_ptr<engine::AudioClip>, PAD_COUNT>;

    // What sets one venue apart: its scene, level, title and palette, and its own objects.
    struct Venue {
        std::string sceneName;
        int buildIndex = -1;
        int level = 1;
        // The level controller's object, below which the props hang ("Level1Controller").
        std::string controllerName;
        // The level line of the stage chooser ("LEVEL 1  -  THE GARAGE").
        std::string title;
        engine::Color background;
        // The colour of each pad's lane flash, in pad order.
        std::array<engine::Color, PAD_COUNT> lanes;
        // Builds the backdrop and, under `level` (the level controller's object, named after the
        // controller), the props its controller finds by path.
        std::function<void(engine::GameObject* level)> buildProps;
        // Adds the venue's controller to `level`, once the kit and the popups it looks up exist.
        std::function<LevelsController*(engine::GameObject* level)> addController;
    };

    // Registers the venue's scene (replacing any earlier scene of the name) and the note template.
    static void Register(const Venue& venue);
    static void RegisterNoteTemplate();
    // Builds the venue's scene with the packaged song and drum samples.
    static void Build(const Venue& venue);
    // Builds the scene's objects around the given song and pad clips (benchmarks give silent ones).
    static void BuildObjects(const Venue& venue, std::shared_ptr<engine::AudioClip> song, const PadClips& padClips);

    // --- small makers for the venues' props -------------------------------------------------
    // A picture of `art` (a path below the sprite root, "sprites/party/lamp"), stretched to `size`.
    static engine::GameObject* Picture(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                       const std::string& art, glm::vec2 size,
                                       engine::Color color = engine::Color::WHITE);
    // A prop the player can tap: its picture, a box touch area and the three gestures.
    static engine::GameObject* TappableProp(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                            const std::string& art, glm::vec2 size, glm::vec2 touchArea);
    static engine::Animation* AddAnimation(engine::GameObject* object, std::shared_ptr<engine::AnimationClip> clip,
                                           bool playAutomatically = false);
    // A show piece that swings about the point it hangs from: "name" at `position` with a picture
    // "Beam" of `beamSize` hanging straight down from it, tinted `color`.
    static engine::GameObject* HangingBeam(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                           const std::string& beamArt, glm::vec2 beamSize, engine::Color color);
    // A loudspeaker cabinet "name" with a woofer and a tweeter that pump while its clip plays.
    static engine::GameObject* LoudSpeaker(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                           const std::string& artFolder, glm::vec2 size, float beatSeconds);
};
