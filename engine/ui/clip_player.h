// ClipPlayer: plays one AnimationClip on an object: keeps the playing time, advances it once per
// frame and samples the clip. Animation and Animator are built on it. A clip started during a frame
// shows its first key at once and starts moving from the next frame.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/animation_clip.h"

namespace engine {

class ClipPlayer {
public:
    void Start(std::shared_ptr<AnimationClip> clip, GameObject& root);
    void Stop() { playing_ = false; }
    // Advances by `delta` seconds and samples; a Once clip that reaches its end samples the end and stops.
    void Advance(float delta, GameObject& root);

    bool playing() const { return playing_; }
    float time() const { return static_cast<float>(time_); }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }

private:
    std::shared_ptr<AnimationClip> clip_;
    double time_ = 0.0;  // double: sixty float steps of 1/60 must add up to a whole second
    bool playing_ = false;
    int64_t startFrame_ = -1;
};

}  // namespace engine
