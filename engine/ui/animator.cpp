#include "engine/ui/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Animator::AddState(std::string name, std::shared_ptr<AnimationClip> clip, std::string next) {
    std::erase_if(states_, [&](const State& s) { return s.name == name; });
    states_.push_back({std::move(name), std::move(clip), std::move(next)});
}

const Animator::State* Animator::FindState(std::string_view name) const {
    for (const State& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool Animator::Play(std::string_view stateName) {
    const State* state = FindState(stateName);
    if (!state) {
        Log::Warning(Log::Cat("animator on '", gameObject()->name, "' has no state '", stateName, "'"));
        return false;
    }
    current_ = state->name;
    player_.Start(state->clip, *gameObject());
    return true;
}

void Animator::Start() {
    if (current_.empty() && !states_.empty()) Play(states_.front().name);
}

void Animator::LateUpdate() {
    if (!player_.playing()) return;
    player_.Advance(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime, *gameObject());
    if (player_.playing()) return;
    const State* state = FindState(current_);
    if (state && !state->next.empty()) Play(state->next);
}

}  // namespace engine
