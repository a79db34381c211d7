#include "engine/ui/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"

namespace engine {

glm::vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The key at or before `time`, and the one after it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (property == AnimatedProperty::Active || a.interpolation == KeyInterpolation::Step) return a.value;
    const float span = b.time - a.time;
    float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (a.interpolation == KeyInterpolation::EaseInOut) t = t * t * (3.0f - 2.0f * t);
    return a.value + (b.value - a.value) * t;
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (!track.keys.empty()) lastKeyTime_ = std::max(lastKeyTime_, track.keys.back().time);
    tracks_.push_back(std::move(track));
    return *this;
}

static AnimationTrack Vec3Track(std::string path, AnimatedProperty property,
                                const std::vector<AnimationClip::Vec3Key>& keys) {
    AnimationTrack track{std::move(path), property, {}};
    for (const auto& k : keys) track.keys.push_back({k.time, glm::vec4(k.value, 0.0f), k.interpolation});
    return track;
}

AnimationClip& AnimationClip::AddPosition(std::string path, const std::vector<Vec3Key>& keys) {
    return AddTrack(Vec3Track(std::move(path), AnimatedProperty::LocalPosition, keys));
}

AnimationClip& AnimationClip::AddRotation(std::string path, const std::vector<Vec3Key>& eulerDegrees) {
    return AddTrack(Vec3Track(std::move(path), AnimatedProperty::LocalRotation, eulerDegrees));
}

AnimationClip& AnimationClip::AddScale(std::string path, const std::vector<Vec3Key>& keys) {
    return AddTrack(Vec3Track(std::move(path), AnimatedProperty::LocalScale, keys));
}

AnimationClip& AnimationClip::AddColor(std::string path, const std::vector<ColorKey>& keys) {
    AnimationTrack track{std::move(path), AnimatedProperty::SpriteColor, {}};
    for (const auto& k : keys)
        track.keys.push_back({k.time, {k.value.r, k.value.g, k.value.b, k.value.a}, k.interpolation});
    return AddTrack(std::move(track));
}

AnimationClip& AnimationClip::AddActive(std::string path, const std::vector<BoolKey>& keys) {
    AnimationTrack track{std::move(path), AnimatedProperty::Active, {}};
    for (const auto& k : keys) track.keys.push_back({k.time, glm::vec4(k.value ? 1.0f : 0.0f), KeyInterpolation::Step});
    return AddTrack(std::move(track));
}

float AnimationClip::WrapTime(float time) const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop: return std::fmod(std::max(time, 0.0f), len);
        case WrapMode::PingPong: {
            const float cycle = std::fmod(std::max(time, 0.0f), 2.0f * len);
            return cycle <= len ? cycle : 2.0f * len - cycle;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: return std::clamp(time, 0.0f, len);
    }
    return time;
}

void AnimationClip::Sample(GameObject& root, float time) const {
    for (const AnimationTrack& track : tracks_) {
        GameObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;  // a clip built for another hierarchy: its missing parts stay still
        const glm::vec4 v = track.Evaluate(time);
        switch (track.property) {
            case AnimatedProperty::LocalPosition: target->transform.localPosition = glm::vec3(v); break;
            case AnimatedProperty::LocalRotation: target->transform.SetLocalEulerAngles(glm::vec3(v)); break;
            case AnimatedProperty::LocalScale: target->transform.localScale = glm::vec3(v); break;
            case AnimatedProperty::SpriteColor: {
                const Color c{v.r, v.g, v.b, v.a};
                if (auto* sprite = target->GetComponent<SpriteRenderer>()) {
                    sprite->color = c;
                } else if (auto* text = target->GetComponent<Text>()) {
                    text->color = c;
                }
                break;
            }
            case AnimatedProperty::Active: target->SetActive(v.x >= 0.5f); break;
        }
    }
}

}  // namespace engine
