// AnimationClip: a named, timed change of an object and its children, built in code by the scene
// builders. A clip holds tracks; each track drives one property of one object (the animated object
// itself, or a child found by its relative path) through keyframes, interpolated linearly (or
// held, for the active flag and for keys marked Step). Tracks are applied in the order they were
// added. The clip's length is the time of its last key unless set.
//
//   auto clip = std::make_shared<AnimationClip>("Pop");
//   clip->AddScale("", {{0.0f, {1, 1, 1}}, {0.1f, {1.2f, 1.2f, 1}}, {0.2f, {1, 1, 1}}});
//   clip->AddColor("Glow", {{0.0f, Color::WHITE}, {0.2f, Color::CLEAR}});
//   clip->AddActive("Spark", {{0.0f, true}, {0.2f, false}});
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace engine {

class GameObject;

enum class WrapMode { Once, Loop, PingPong, ClampForever };

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, SpriteColor, Active };

enum class KeyInterpolation { Linear, Step, EaseInOut };

// One key: a time and a value of up to four numbers (position xyz, Euler angles in degrees,
// scale xyz, colour rgba, or 0/1 for the active flag).
struct Keyframe {
    float time = 0.0f;
    glm::vec4 value{0.0f};
    KeyInterpolation interpolation = KeyInterpolation::Linear;  // from this key to the next
};

struct AnimationTrack {
    std::string path;  // "" is the animated object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // sorted by time

    glm::vec4 Evaluate(float time) const;
};

class AnimationClip {
public:
    struct Vec3Key {
        float time;
        glm::vec3 value;
        KeyInterpolation interpolation = KeyInterpolation::Linear;
    };
    struct ColorKey {
        float time;
        Color value;
        KeyInterpolation interpolation = KeyInterpolation::Linear;
    };
    struct BoolKey {
        float time;
        bool value;
    };

    explicit AnimationClip(std::string clipName, WrapMode wrap = WrapMode::Once)
        : name(std::move(clipName)), wrapMode(wrap) {}

    std::string name;
    WrapMode wrapMode;

    AnimationClip& AddPosition(std::string path, const std::vector<Vec3Key>& keys);
    AnimationClip& AddRotation(std::string path, const std::vector<Vec3Key>& eulerDegrees);
    AnimationClip& AddScale(std::string path, const std::vector<Vec3Key>& keys);
    // Tints the SpriteRenderer of the object (or its Text when it has no sprite).
    AnimationClip& AddColor(std::string path, const std::vector<ColorKey>& keys);
    AnimationClip& AddActive(std::string path, const std::vector<BoolKey>& keys);
    AnimationClip& AddTrack(AnimationTrack track);

    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    // Seconds; the last key's time unless SetLength gave one.
    float length() const { return length_ >= 0.0f ? length_ : lastKeyTime_; }
    void SetLength(float seconds) { length_ = seconds; }

    // The clip's local time for a playing time, following the wrap mode.
    float WrapTime(float time) const;
    // Applies every track at `time` (already wrapped) to `root` and its children.
    void Sample(GameObject& root, float time) const;

private:
    std::vector<AnimationTrack> tracks_;
    float length_ = -1.0f;
    float lastKeyTime_ = 0.0f;
};

}  // namespace engine
