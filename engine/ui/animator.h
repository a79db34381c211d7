// Animator: named states, each playing a clip, optionally followed by another state when its clip
// ends (an entrance that settles into an idle loop). Play(state) jumps to a state at once; the
// default state (the first added) starts with the object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/animation_clip.h"
#include "engine/ui/clip_player.h"

namespace engine {

class Animator : public Component {
public:
    bool useUnscaledTime = false;

    void AddState(std::string name, std::shared_ptr<AnimationClip> clip, std::string next = "");
    // False, with a logged warning, for an unknown state.
    bool Play(std::string_view stateName);
    const std::string& currentState() const { return current_; }
    bool IsInState(std::string_view stateName) const { return current_ == stateName; }
    // Whether the current state's clip is still running (a looping clip always is).
    bool IsPlaying() const { return player_.playing(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        std::string next;
    };
    const State* FindState(std::string_view name) const;

    std::vector<State> states_;
    std::string current_;
    ClipPlayer player_;
};

}  // namespace engine
