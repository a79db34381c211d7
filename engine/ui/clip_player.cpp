#include "engine/ui/clip_player.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

void ClipPlayer::Start(std::shared_ptr<AnimationClip> clip, GameObject& root) {
    clip_ = std::move(clip);
    time_ = 0.0;
    playing_ = clip_ != nullptr;
    startFrame_ = Time::frameCount;
    if (clip_) clip_->Sample(root, 0.0f);
}

void ClipPlayer::Advance(float delta, GameObject& root) {
    if (!playing_ || !clip_) return;
    if (startFrame_ == Time::frameCount) return;  // started this frame: the first key shows for a whole frame
    time_ += delta;
    // Frame steps are floats: a clip whose length is a whole number of frames ends on that frame.
    constexpr double END_TOLERANCE = 1e-5;
    const bool ends = clip_->wrapMode == WrapMode::Once && time_ >= clip_->length() - END_TOLERANCE;
    clip_->Sample(root, ends ? clip_->length() : clip_->WrapTime(static_cast<float>(time_)));
    if (ends) playing_ = false;
}

}  // namespace engine
