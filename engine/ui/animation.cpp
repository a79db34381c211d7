#include "engine/ui/animation.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip) {
    if (!newClip) return;
    std::erase_if(clips_, [&](const auto& c) { return c->name == newClip->name; });  // a name means one clip
    if (!clip) clip = newClip;
    clips_.push_back(std::move(newClip));
}

std::shared_ptr<AnimationClip> Animation::Find(std::string_view name) const {
    for (const auto& c : clips_) {
        if (c->name == name) return c;
    }
    if (clip && clip->name == name) return clip;
    return nullptr;
}

AnimationClip* Animation::GetClip(std::string_view name) const { return Find(name).get(); }

AnimationClip* Animation::GetClipAt(int index) const {
    if (index < 0 || index >= GetClipCount()) return nullptr;
    return clips_[static_cast<size_t>(index)].get();
}

bool Animation::Play() {
    if (!clip) {
        Log::Warning(Log::Cat("animation on '", gameObject()->name, "' has no default clip to play"));
        return false;
    }
    player_.Start(clip, *gameObject());
    return true;
}

bool Animation::Play(std::string_view name) {
    std::shared_ptr<AnimationClip> found = Find(name);
    if (!found) {
        Log::Warning(Log::Cat("animation on '", gameObject()->name, "' has no clip '", name, "'"));
        return false;
    }
    player_.Start(std::move(found), *gameObject());
    return true;
}

void Animation::Stop() { player_.Stop(); }

bool Animation::IsPlaying(std::string_view name) const {
    return player_.playing() && player_.clip() && player_.clip()->name == name;
}

float Animation::ClipLength(std::string_view name) const {
    const AnimationClip* found = GetClip(name);
    return found ? found->length() : 0.0f;
}

void Animation::Start() {
    if (playAutomatically && clip && !player_.playing()) Play();
}

void Animation::LateUpdate() {
    player_.Advance(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime, *gameObject());
}

}  // namespace engine
