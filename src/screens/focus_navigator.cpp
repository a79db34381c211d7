#include "src/screens/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/input/layer.h"
#include "engine/input/layer_stack.h"
#include "src/screens/focus_ring.h"

using engine::Focusable;
using engine::Input;
using engine::Key;

namespace {

// SDL's game controller buttons.
enum GamepadButtons {
    PAD_A = 0,
    PAD_B = 1,
    PAD_BACK = 4,
    PAD_START = 6,
    PAD_LEFT_SHOULDER = 9,
    PAD_RIGHT_SHOULDER = 10,
    PAD_UP = 11,
    PAD_DOWN = 12,
    PAD_LEFT = 13,
    PAD_RIGHT = 14,
};

// Rows closer than this count as one line when reading.
constexpr float SAME_ROW = 0.3f;
// The top part of the view (a share of its height) where the corner buttons sit.
constexpr float TOP_STRIP = 0.12f;
// A control off to the side counts this much more than one straight ahead.
constexpr float SIDEWAYS_WEIGHT = 2.5f;

glm::vec2 Centre(Focusable* control) { return glm::vec2(control->FocusBounds().center); }

bool ReadsBefore(Focusable* a, Focusable* b) {
    const glm::vec2 pa = Centre(a), pb = Centre(b);
    if (std::abs(pa.y - pb.y) > SAME_ROW) return pa.y > pb.y;
    return pa.x < pb.x;
}

engine::GameObject* GroupOf(Focusable* control) {
    engine::GameObject* object = control->FocusObject();
    return object ? object->parent() : nullptr;
}

Focusable* Nearest(Focusable* from, glm::vec2 direction, const std::vector<Focusable*>& among) {
    const glm::vec2 origin = Centre(from);
    Focusable* best = nullptr;
    float bestScore = 0.0f;
    for (Focusable* control : among) {
        if (control == from) continue;
        const glm::vec2 offset = Centre(control) - origin;
        const float ahead = glm::dot(offset, direction);
        if (ahead <= 0.05f) continue;
        const float sideways = std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = ahead + SIDEWAYS_WEIGHT * sideways;
        if (!best || score < bestScore) {
            best = control;
            bestScore = score;
        }
    }
    return best;
}

// The control a layer starts on: the first in reading order that leads (not a way back) and lies
// below the top strip of the view, where the corner buttons sit.
Focusable* Starting(const std::vector<Focusable*>& among) {
    const engine::CameraView view = engine::Camera::MainView();
    const float strip = view.center.y + view.orthographicSize * (1.0f - 2.0f * TOP_STRIP);
    for (Focusable* control : among) {
        if (control->Leads() && Centre(control).y < strip) return control;
    }
    for (Focusable* control : among) {
        if (control->Leads()) return control;
    }
    return among.empty() ? nullptr : among.front();
}

bool Contains(const std::vector<Focusable*>& list, const Focusable* control) {
    return control && std::find(list.begin(), list.end(), control) != list.end();
}

}  // namespace

FocusNavigator* FocusNavigator::Ensure() {
    if (FocusNavigator* live = current.Get()) return live;
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<FocusNavigator>();
}

void FocusNavigator::Awake() {
    current = this;
    engine::GameObject* mark = engine::GameObject::Create("FocusRing", gameObject());
    ring = mark->AddComponent<FocusRing>();
    seenPointerPresses = Input::PointerPresses();
}

bool FocusNavigator::GamepadButton(int button) {
    FocusNavigator* navigator = current.Get();
    // Start and Back are the back key everywhere: in a stage they pause it.
    if (button == PAD_START || button == PAD_BACK) {
        engine::LayerStack::RequestBack();
        return true;
    }
    engine::Layer* top = engine::LayerStack::Top();
    if (!navigator || !top || !top->navigable) return false;
    switch (button) {
        case PAD_A:
            navigator->gamepadCommands.push_back(Command::Press);
            navigator->gamepadCommands.push_back(Command::Release);
            return true;
        case PAD_B: engine::LayerStack::RequestBack(); return true;
        case PAD_LEFT_SHOULDER: navigator->gamepadCommands.push_back(Command::PreviousGroup); return true;
        case PAD_RIGHT_SHOULDER: navigator->gamepadCommands.push_back(Command::NextGroup); return true;
        case PAD_UP: navigator->gamepadCommands.push_back(Command::Up); return true;
        case PAD_DOWN: navigator->gamepadCommands.push_back(Command::Down); return true;
        case PAD_LEFT: navigator->gamepadCommands.push_back(Command::Left); return true;
        case PAD_RIGHT: navigator->gamepadCommands.push_back(Command::Right); return true;
        default: return false;
    }
}

std::vector<Focusable*> FocusNavigator::Candidates() {
    std::vector<Focusable*> among;
    const engine::Layer* top = engine::LayerStack::Top();
    if (!top || !top->navigable) return among;
    for (Focusable* control : Focusable::All()) {
        engine::GameObject* object = control->FocusObject();
        if (object && control->CanFocus() && engine::LayerStack::InFocus(*object)) among.push_back(control);
    }
    std::stable_sort(among.begin(), among.end(), ReadsBefore);
    return among;
}

Focusable* FocusNavigator::Next(Focusable* from, Command command, const std::vector<Focusable*>& among) {
    if (among.empty()) return nullptr;
    if (!Contains(among, from)) return Starting(among);
    switch (command) {
        case Command::Left: return Nearest(from, {-1.0f, 0.0f}, among);
        case Command::Right: return Nearest(from, {1.0f, 0.0f}, among);
        case Command::Up: return Nearest(from, {0.0f, 1.0f}, among);
        case Command::Down: return Nearest(from, {0.0f, -1.0f}, among);
        case Command::NextGroup:
        case Command::PreviousGroup: {
            // The groups in the order their first control reads.
            std::vector<engine::GameObject*> groups;
            for (Focusable* control : among) {
                if (std::find(groups.begin(), groups.end(), GroupOf(control)) == groups.end())
                    groups.push_back(GroupOf(control));
            }
            const auto at = std::find(groups.begin(), groups.end(), GroupOf(from)) - groups.begin();
            const long count = static_cast<long>(groups.size());
            const long step = command == Command::NextGroup ? 1 : count - 1;
            engine::GameObject* group = groups[static_cast<size_t>((at + step) % count)];
            for (Focusable* control : among) {
                if (GroupOf(control) == group) return control;
            }
            return from;
        }
        default: return from;
    }
}

Focusable* FocusNavigator::Focused() const { return Contains(Focusable::All(), focused) ? focused : nullptr; }

void FocusNavigator::Focus(Focusable* control) {
    focused = control;
    placed = control != nullptr;
    ringWanted = control != nullptr;
}

bool FocusNavigator::RingShown() const { return ring && ring->Shown(); }

std::vector<FocusNavigator::Command> FocusNavigator::KeyCommands() const {
    std::vector<Command> commands;
    if (Input::GetKeyDown(Key::Left)) commands.push_back(Command::Left);
    if (Input::GetKeyDown(Key::Right)) commands.push_back(Command::Right);
    if (Input::GetKeyDown(Key::Up)) commands.push_back(Command::Up);
    if (Input::GetKeyDown(Key::Down)) commands.push_back(Command::Down);
    if (Input::GetKeyDown(Key::Tab)) commands.push_back(Command::NextGroup);
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) commands.push_back(Command::Press);
    if (Input::GetKeyUp(Key::Return) || Input::GetKeyUp(Key::Space)) commands.push_back(Command::Release);
    return commands;
}

void FocusNavigator::ReleaseFinger() {
    if (Contains(Focusable::All(), pressed)) pressed->Press(false);
    pressed = nullptr;
}

void FocusNavigator::Run(Command command, const std::vector<Focusable*>& among) {
    if (command == Command::Release) {
        ReleaseFinger();
        return;
    }
    if (!ringWanted) {
        // The first key after the mouse only shows where the focus is.
        ringWanted = true;
        return;
    }
    Focusable* control = Focused();
    if (!control) return;
    if (command == Command::Press) {
        const engine::Layer* top = engine::LayerStack::Top();
        if (!top || top->OpenSeconds() < SETTLE_SECONDS) return;
        ReleaseFinger();
        pressed = control;
        control->Press(true);
        return;
    }
    const auto direction = command == Command::Left    ? Focusable::Direction::Left
                           : command == Command::Right ? Focusable::Direction::Right
                           : command == Command::Up    ? Focusable::Direction::Up
                                                       : Focusable::Direction::Down;
    const bool arrow = command != Command::NextGroup && command != Command::PreviousGroup;
    if (arrow && control->Steer(direction)) return;
    if (Focusable* next = Next(control, command, among)) focused = next;
    placed = true;
}

void FocusNavigator::Update() {
    if (Input::PointerPresses() != seenPointerPresses) {
        seenPointerPresses = Input::PointerPresses();
        ringWanted = false;
    }
    std::vector<Command> commands = KeyCommands();
    commands.insert(commands.end(), gamepadCommands.begin(), gamepadCommands.end());
    gamepadCommands.clear();

    engine::Layer* top = engine::LayerStack::Top();
    if (!top || !top->navigable) {
        ReleaseFinger();
        focusLayer = nullptr;
        return;
    }
    const std::vector<Focusable*> among = Candidates();
    // A layer that came up (or up again) starts from its middle control.
    if (top != focusLayer || top->Order() != focusOrder) {
        focusLayer = top;
        focusOrder = top->Order();
        placed = false;
    }
    if (!placed || !Contains(among, focused)) focused = Starting(among);
    for (Command command : commands) Run(command, among);
}

void FocusNavigator::LateUpdate() {
    FocusRing* mark = ring.Get();
    if (!mark) return;
    const engine::Layer* top = engine::LayerStack::Top();
    Focusable* control = Focused();
    if (ringWanted && control && top && top->navigable && control->CanFocus()) {
        mark->Show(control->FocusBounds());
    } else if (mark->Shown()) {
        mark->Hide();
    }
}
