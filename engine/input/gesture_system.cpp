#include "engine/input/gesture_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/gesture.h"
#include "engine/input/hit_test.h"

namespace engine {

static bool Active(GestureState s) { return s == GestureState::Began || s == GestureState::Changed; }

void GestureSystem::Install() { Input::pointerHandler = &GestureSystem::HandlePointer; }

void GestureSystem::Reset() { pointers.clear(); }

bool GestureSystem::IsDown(int pointerId) { return pointers.count(pointerId) > 0; }

glm::vec2 GestureSystem::PointerPosition(int pointerId) {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? glm::vec2(0.0f) : it->second.position;
}

std::vector<int> GestureSystem::DownPointers() {
    std::vector<int> ids;
    for (const auto& [id, pointer] : pointers) ids.push_back(id);
    return ids;
}

void GestureSystem::Register(Gesture* gesture) {
    Install();
    if (std::find(gestures.begin(), gestures.end(), gesture) == gestures.end()) gestures.push_back(gesture);
}

void GestureSystem::Unregister(Gesture* gesture) {
    std::erase(gestures, gesture);
    for (auto& [id, pointer] : pointers) {
        std::erase_if(pointer.gestures, [gesture](const Ref<Gesture>& g) { return !g || g.Get() == gesture; });
    }
}

bool GestureSystem::BlockedByActive(const Gesture* gesture) {
    for (const Gesture* other : gestures) {
        if (other == gesture || !other->IsContinuous() || !Active(other->state()) || gesture->IsFriendly(other))
            continue;
        for (int id : gesture->pointers()) {
            if (std::find(other->pointers().begin(), other->pointers().end(), id) != other->pointers().end())
                return true;
        }
    }
    return false;
}

void GestureSystem::HandlePointer(const InputEvent& event) {
    const glm::vec2 position{event.x, event.y};
    switch (event.type) {
        case InputEvent::Type::PointerDown: Down(event); break;
        case InputEvent::Type::PointerMove: Move(event.pointerId, position); break;
        case InputEvent::Type::PointerUp: Up(event.pointerId, position); break;
        default: break;
    }
}

void GestureSystem::Down(const InputEvent& event) {
    const glm::vec2 position{event.x, event.y};
    // A second down for a pointer that is still down means its up was lost (focus change): end it first.
    if (IsDown(event.pointerId)) Up(event.pointerId, PointerPosition(event.pointerId));
    Pointer& pointer = pointers[event.pointerId];
    pointer.position = position;

    const HitData hit = HitTest::AtScreen(position);
    GameObject* target = hit.target.Get();
    if (!target || (targetFilter && !targetFilter(*target))) return;
    // The hit object's gestures first, then its parents', each object's in component order.
    std::vector<Ref<Gesture>> takers;
    for (GameObject* o = target; o; o = o->parent()) {
        for (Gesture* g : o->GetComponents<Gesture>()) {
            if (!g->isActiveAndEnabled() || (g->ignoreChildren && o != target)) continue;
            takers.emplace_back(g);
        }
    }
    for (auto& ref : takers) {
        Gesture* g = ref.Get();
        if (!g || !g->isActiveAndEnabled()) continue;  // an earlier gesture's handler switched it off
        pointers[event.pointerId].gestures.push_back(ref);
        g->AddPointer(event.pointerId);
    }
}

void GestureSystem::Move(int id, glm::vec2 position) {
    auto it = pointers.find(id);
    if (it == pointers.end() || it->second.position == position) return;
    it->second.position = position;
    // Copied: a handler may switch gestures off, which edits the pointer's list.
    const std::vector<Ref<Gesture>> following = it->second.gestures;
    for (const auto& ref : following) {
        Gesture* g = ref.Get();
        if (g && g->isActiveAndEnabled() && IsDown(id)) g->MovePointer(id);
    }
}

void GestureSystem::Up(int id, glm::vec2 position) {
    if (!IsDown(id)) return;
    Move(id, position);  // a last movement is reported as such before the pointer goes
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    const std::vector<Ref<Gesture>> following = std::move(it->second.gestures);
    it->second.gestures.clear();
    for (const auto& ref : following) {
        Gesture* g = ref.Get();
        if (!g || !g->isActiveAndEnabled()) continue;
        if (std::find(g->pointers_.begin(), g->pointers_.end(), id) != g->pointers_.end()) g->RemovePointer(id);
    }
    pointers.erase(id);
}

void GestureSystem::StateChanged(Gesture* gesture, GestureState from, GestureState to) {
    (void)from;
    // Handlers may switch gestures off, which edits the list: work on a copy, checking each is live.
    std::vector<Ref<Gesture>> all(gestures.begin(), gestures.end());

    const bool failed = to == GestureState::Failed || to == GestureState::Cancelled;
    const bool succeeded = to == GestureState::Began || to == GestureState::Recognized;
    for (auto& ref : all) {
        Gesture* other = ref.Get();
        if (!other || other == gesture || other->requireGestureToFail() != gesture) continue;
        if (failed) {
            other->RequirementFailed();
        } else if (succeeded && (other->state() == GestureState::Possible || other->waitingForFail())) {
            other->Fail();
        }
    }

    // A pan that begins takes its pointers from the other undecided continuous gestures on them,
    // except its friends.
    if (to != GestureState::Began || !gesture->IsContinuous()) return;
    for (auto& ref : all) {
        Gesture* other = ref.Get();
        if (!other || other == gesture || !other->IsContinuous() || other->state() != GestureState::Possible) continue;
        if (gesture->IsFriendly(other)) continue;
        const bool shares = std::any_of(gesture->pointers().begin(), gesture->pointers().end(), [other](int id) {
            return std::find(other->pointers().begin(), other->pointers().end(), id) != other->pointers().end();
        });
        if (shares) other->Fail();
    }
}

}  // namespace engine
