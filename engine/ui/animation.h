// Animation: the clips of an object, by name, in the order they were added (the first added is the
// default clip unless `clip` names another). Play(name) starts a clip from its beginning, Stop()
// halts it where it is, IsPlaying() tells whether a clip runs. Clips advance after Update (step 6),
// on game time, or on real time when `useUnscaledTime` is set (pause menus).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/animation_clip.h"
#include "engine/ui/clip_player.h"

namespace engine {

class Animation : public Component {
public:
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = false;       // play the default clip when the object starts
    bool useUnscaledTime = false;

    void AddClip(std::shared_ptr<AnimationClip> newClip);
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(clips_.size()); }
    // The clip at `index` in the component's own order; null outside the range.
    AnimationClip* GetClipAt(int index) const;

    bool Play();  // the default clip
    // False, with a logged warning, when there is no clip of that name.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return player_.playing(); }
    bool IsPlaying(std::string_view name) const;
    // The length in seconds of the named clip (0 when there is none), or of the default clip.
    float ClipLength(std::string_view name) const;
    float ClipLength() const { return clip ? clip->length() : 0.0f; }
    // Seconds since the playing clip started.
    float time() const { return player_.time(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<AnimationClip> Find(std::string_view name) const;

    std::vector<std::shared_ptr<AnimationClip>> clips_;
    ClipPlayer player_;
};

}  // namespace engine
