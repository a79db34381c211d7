// Routine: a C++20 coroutine that a component runs over several frames. StartRoutine runs it at
// once up to its first wait; the scheduler resumes it when its wait is over. Each wait names its
// clock:
//   co_await NextFrame{};         step 5 of the next frame
//   co_await EndOfFrame{};        after this frame is drawn
//   co_await Seconds{t};          t seconds of scaled game time (never ends while timeScale is 0)
//   co_await RealSeconds{t};      t seconds of real time
//   co_await Until{predicate};    the first frame the predicate holds
//   co_await OtherRoutine();      starts it on the same component and waits until it ends
// A routine belongs to its component: destroying the component or deactivating its object ends
// the routine without resuming it again.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_context.h"

namespace engine {

class Component;
struct RoutineState;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    double seconds;
};
struct RealSeconds {
    double seconds;
};
struct Until {
    std::function<bool()> predicate;
};

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, Child };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineState* state;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        RoutineState* state;
        std::shared_ptr<RoutineState> child;
        bool await_ready() const noexcept;
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(Seconds wait);
        WaitAwaiter await_transform(RealSeconds wait);
        WaitAwaiter await_transform(Until wait);
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame to whoever runs it.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

// One running routine. Shared between its component and the scheduler so neither outlives the
// other's view of it.
struct RoutineState {
    Routine::Handle handle = nullptr;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    int64_t waitFrame = 0;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    bool done = false;
    bool killed = false;
    bool running = false;

    ~RoutineState();
    void Resume();
    // Ends the routine. When called from inside the routine itself, the frame is freed as soon as
    // the routine next suspends.
    void Kill();
    bool ReadyForFrame() const;
};

// A handle a component keeps to stop one routine; it never keeps the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done;
    }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }
    void Reset() { state_.reset(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// The scheduler of every running routine, in the order they were started.
class Routines {
public:
    static void Add(std::shared_ptr<RoutineState> state);
    static void ResumeFrame();       // step 5: next-frame, timed, predicate and child waits
    static void ResumeEndOfFrame();  // step 8
    static size_t Count();
    static void Clear();

private:
    static void Compact();
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<std::shared_ptr<RoutineState>> running;
    };
    static inline std::vector<std::shared_ptr<RoutineState>>& running = Context<State>().running;
};

}  // namespace engine
