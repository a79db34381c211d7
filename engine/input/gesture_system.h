// GestureSystem: turns pointer events into gesture input. It is the input's pointer handler (it
// installs itself when the first gesture is switched on), keeps every pointer that is down, finds
// the object a new pointer lands on and hands pointers to the gestures that follow them. It also
// carries the rules between gestures: waiting for a required gesture to fail, and continuous
// gestures on one pointer excluding each other unless they are friends.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"

namespace engine {

class Gesture;
class GameObject;
enum class GestureState;

class GestureSystem {
public:
    // Distance in pixels a pointer must travel before a pan begins.
    static constexpr float PAN_THRESHOLD_PIXELS = 10.0f;

    static void HandlePointer(const InputEvent& event);
    static void Install();
    // Forgets every pointer (between tests; at scene changes gestures drop theirs themselves).
    static void Reset();

    static bool IsDown(int pointerId);
    static glm::vec2 PointerPosition(int pointerId);
    static std::vector<int> DownPointers();
    // Its public hooks, in the engine context too.
    struct Hooks {
        std::function<bool(const GameObject&)> targetFilter;
    };
    // Asked for the object a new pointer lands on; a press it refuses reaches no gesture (an open
    // popup keeps the screen under it from being pressed).
    static inline std::function<bool(const GameObject&)>& targetFilter = Context<Hooks>().targetFilter;

    // Bookkeeping called by gestures.
    static void Register(Gesture* gesture);
    static void Unregister(Gesture* gesture);
    static void StateChanged(Gesture* gesture, GestureState from, GestureState to);
    // Whether a continuous gesture that is not a friend already runs on one of this gesture's pointers.
    static bool BlockedByActive(const Gesture* gesture);

private:
    struct Pointer {
        glm::vec2 position{0.0f};
        std::vector<Ref<Gesture>> gestures;
    };
    static void Down(const InputEvent& event);
    static void Move(int id, glm::vec2 position);
    static void Up(int id, glm::vec2 position);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::map<int, Pointer> pointers;
        std::vector<Gesture*> gestures;
    };
    static inline std::map<int, Pointer>& pointers = Context<State>().pointers;
    static inline std::vector<Gesture*>& gestures = Context<State>().gestures;
};

}  // namespace engine
