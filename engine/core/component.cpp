/*
 * Keeps a component's enabled flag and its routines in step with its object. Each routine is
 * shared between the component's own list and the global scheduler, and the own list is what lets
 * the component kill its routines on request or when it is destroyed.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Component::~Component() { StopAllRoutines(); }

Transform* Component::transform() const { return &gameObject_->transform; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so a change made while the hooks cannot run is still remembered.
    if (!awoken_ || !gameObject_->activeInHierarchy() || destroyQueued_) return;
    if (value) {
        OnEnable();
    } else {
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        // Release gave up ownership, so the coroutine frame has to be destroyed by hand.
        handle.destroy();
        Log::Warning(
            Log::Cat("Routine couldn't be started because '", gameObject_ ? gameObject_->name : "?", "' is inactive"));
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = this;
    handle.promise().state = state.get();
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
    // Listed before the first resume, so the routine can already be stopped from inside its own
    // body.
    routines_.push_back(state);
    Routines::Add(state);
    state->Resume();
    return RoutineHandle(state);
}

void Component::StopRoutine(RoutineHandle& handle) {
    auto state = handle.Lock();
    if (state && state->owner == this) state->Kill();
    handle.Reset();
}

void Component::StopAllRoutines() {
    // Moved out first, so the loop is unaffected if killing a routine leads to changes in
    // routines_.
    auto stopping = std::move(routines_);
    routines_.clear();
    for (auto& state : stopping) state->Kill();
}

size_t Component::RunningRoutineCount() const {
    size_t n = 0;
    for (const auto& s : routines_) n += !s->done;
    return n;
}

}  // namespace engine
