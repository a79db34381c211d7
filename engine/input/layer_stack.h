// LayerStack: the open layers, bottom to top. Screens lie at the bottom and the platform's
// overlays on top; the panels and popups between them in the order they came up, so a panel
// opened over a popup is closed before it. Only the top layer:
//   - hears the back key: BackPressed() is true for it alone, once per press;
//   - takes pointer presses: a press on an object outside it is dropped, unless the object is
//     drawn in front of the layer (the settings button over the stage chooser); a panel, which
//     covers part of the view only, leaves the rest of the screen to the touch areas as drawn;
//   - offers its buttons to keyboard focus (InFocus()).
#pragma once

#include <vector>

#include "engine/core/engine_context.h"

namespace engine {

class GameObject;
class Layer;

class LayerStack {
public:
    // The top layer, or null when nothing is open.
    static Layer* Top();
    static const std::vector<Layer*>& Open() { return layers; }

    // Whether `object` may take input now: nothing but a screen is open, or it belongs to the top
    // layer, or it is drawn in front of it.
    static bool TakesInput(const GameObject& object);
    // Whether `object` may take the keyboard focus now: as TakesInput, but an open panel keeps the
    // focus to itself.
    static bool InFocus(const GameObject& object);
    // Whether `object` lies inside `layer`'s root.
    static bool Inside(const GameObject& object, const Layer& layer);

    // A back press that did not come from the keyboard (a gamepad's back button): an Escape press
    // in the next frame.
    static void RequestBack();

private:
    friend class Layer;
    static void Add(Layer* layer);
    static void Remove(Layer* layer);
    static void Sort();
    static bool TakeBack();
    static void InstallPointerFilter();

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<Layer*> layers;
        long nextOrder = 1;
    };
    static inline std::vector<Layer*>& layers = Context<State>().layers;
    static inline long& nextOrder = Context<State>().nextOrder;
};

}  // namespace engine
