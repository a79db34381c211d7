#include "engine/core/routine.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Log::Cat("routine ended by exception: ", e.what()));
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

static Routine::WaitAwaiter SetWait(RoutineState* state, WaitKind kind, double until = 0.0) {
    state->wait = kind;
    state->waitFrame = Time::frameCount;
    state->until = until;
    return {state};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return SetWait(state, WaitKind::NextFrame); }
Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) { return SetWait(state, WaitKind::EndOfFrame); }
Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds wait) {
    return SetWait(state, WaitKind::ScaledTime, Time::time + wait.seconds);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds wait) {
    return SetWait(state, WaitKind::RealTime, Time::realtimeSinceStartup + wait.seconds);
}
Routine::WaitAwaiter Routine::promise_type::await_transform(Until wait) {
    auto awaiter = SetWait(state, WaitKind::Until);
    state->predicate = std::move(wait.predicate);
    return awaiter;
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    RoutineHandle handle = state->owner->StartRoutine(std::move(child));
    auto childState = handle.Lock();
    SetWait(state, WaitKind::Child);
    state->child = childState;
    return {state, childState};
}

bool Routine::ChildAwaiter::await_ready() const noexcept {
    if (child && !child->done) return false;
    state->wait = WaitKind::None;
    state->child.reset();
    return true;  // the child finished at once: carry on without a frame's delay
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

void RoutineState::Resume() {
    if (done || !handle) return;
    wait = WaitKind::None;
    predicate = nullptr;
    child.reset();
    running = true;
    handle.resume();
    running = false;
    if (handle.done() || killed) {
        done = true;
        handle.destroy();
        handle = nullptr;
    }
}

void RoutineState::Kill() {
    killed = true;
    done = true;
    predicate = nullptr;
    child.reset();
    if (!running && handle) {
        handle.destroy();
        handle = nullptr;
    }
}

bool RoutineState::ReadyForFrame() const {
    if (done) return false;
    const bool laterFrame = Time::frameCount > waitFrame;
    switch (wait) {
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::ScaledTime: return laterFrame && Time::time >= until;
        case WaitKind::RealTime: return laterFrame && Time::realtimeSinceStartup >= until;
        case WaitKind::Until: return laterFrame && (!predicate || predicate());
        case WaitKind::Child: return !child || child->done;
        default: return false;
    }
}

void Routines::Add(std::shared_ptr<RoutineState> state) { running.push_back(std::move(state)); }

void Routines::ResumeFrame() {
    const size_t count = running.size();  // routines started now wait for their own first wait
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = running[i];
        if (state->ReadyForFrame()) state->Resume();
    }
    Compact();
}

void Routines::ResumeEndOfFrame() {
    const size_t count = running.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> state = running[i];
        if (!state->done && state->wait == WaitKind::EndOfFrame) state->Resume();
    }
    Compact();
}

size_t Routines::Count() { return running.size(); }

void Routines::Clear() {
    for (auto& state : running) state->Kill();
    running.clear();
}

void Routines::Compact() {
    std::erase_if(running, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace engine
