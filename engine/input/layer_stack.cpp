#include "engine/input/layer_stack.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/input/layer.h"

namespace engine {

namespace {

// Screens under everything, the platform's overlays over everything.
int Rank(LayerKind kind) {
    switch (kind) {
        case LayerKind::Screen: return 0;
        case LayerKind::Overlay: return 2;
        default: return 1;
    }
}

}  // namespace

Layer* LayerStack::Top() { return layers.empty() ? nullptr : layers.back(); }

void LayerStack::Add(Layer* layer) {
    InstallPointerFilter();
    layer->open = true;
    layer->order = nextOrder++;
    if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
    Sort();
}

void LayerStack::Remove(Layer* layer) {
    layer->open = false;
    std::erase(layers, layer);
}

void LayerStack::Sort() {
    std::stable_sort(layers.begin(), layers.end(), [](const Layer* a, const Layer* b) {
        if (Rank(a->kind) != Rank(b->kind)) return Rank(a->kind) < Rank(b->kind);
        return a->order < b->order;
    });
}

bool LayerStack::Inside(const GameObject& object, const Layer& layer) {
    const GameObject* root = layer.Root();
    if (!root) return false;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

bool LayerStack::TakesInput(const GameObject& object) {
    const Layer* top = Top();
    if (!top || top->kind == LayerKind::Screen || !top->Root()) return true;
    // A panel covers only part of the view and catches the touches on itself; beside it the screen
    // stays live. Keys and focus still stay on the panel.
    if (top->kind == LayerKind::Panel) return true;
    if (Inside(object, *top)) return true;
    // Nothing is drawn over the platform's overlays; anything else nearer the camera than the
    // layer's root is on top of it, where the player sees it.
    if (top->kind == LayerKind::Overlay) return false;
    return object.transform.position().z < top->Root()->transform.position().z - 0.001f;
}

bool LayerStack::InFocus(const GameObject& object) {
    const Layer* top = Top();
    if (top && top->kind == LayerKind::Panel) return Inside(object, *top);
    return TakesInput(object);
}

void LayerStack::RequestBack() {
    // As an Escape press in the next frame, so every layer hears it the way it hears the key.
    InputEvent press;
    press.key = Key::Escape;
    press.type = InputEvent::Type::KeyDown;
    Input::Queue(press);
    press.type = InputEvent::Type::KeyUp;
    Input::Queue(press);
}

bool LayerStack::TakeBack() { return Input::TakeKeyDown(Key::Escape); }

void LayerStack::InstallPointerFilter() {
    if (!GestureSystem::targetFilter) {
        GestureSystem::targetFilter = [](const GameObject& target) { return TakesInput(target); };
    }
}


}  // namespace engine
