// Layer: one thing that can be open over the game and closed again with the back key (Escape, the
// gamepad's back button, Android's back). A component keeps a Layer as a member, opens it with the
// object that holds its content when it shows that content and closes it when it hides it; the
// destructor closes it too. The open layers form the LayerStack: only the top one hears the back
// key, takes pointer presses and lends its buttons to keyboard focus.
#pragma once

#include <functional>

#include "engine/core/ref.h"

namespace engine {

class GameObject;

// What a layer is, from the bottom up: a whole screen (the scene's own controller), a panel that
// slides over it, a popup, and what the platform draws over everything.
enum class LayerKind { Screen, Panel, Popup, Overlay };

class Layer {
public:
    Layer() = default;
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Puts the layer on the stack (on top of the layers of its kind and below it, see LayerStack),
    // or on top again when it is open already. `root` holds everything the layer shows.
    void Open(GameObject* root, LayerKind kind);
    void Close();

    bool IsOpen() const { return open; }
    bool IsTop() const;
    // True, once, in a frame whose back key went down while this layer was on top: the press is
    // used up, so the layer that comes to the top because of it does not hear it as well.
    bool BackPressed();

    GameObject* Root() const { return root.Get(); }
    LayerKind Kind() const { return kind; }
    // Grows every time a layer comes up: tells a layer that came up again from one that stayed.
    long Order() const { return order; }
    // Seconds of unscaled time since the layer last came up.
    double OpenSeconds() const;
    // False for a screen whose keys belong to play (a level while a stage runs): focus stays off.
    bool navigable = true;

private:
    friend class LayerStack;
    Ref<GameObject> root;
    LayerKind kind = LayerKind::Screen;
    bool open = false;
    long order = 0;
    double openedAt = 0.0;
};

}  // namespace engine
