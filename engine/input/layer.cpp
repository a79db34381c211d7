#include "engine/input/layer.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/layer_stack.h"

namespace engine {

Layer::~Layer() { Close(); }

void Layer::Open(GameObject* content, LayerKind layerKind) {
    root = content;
    kind = layerKind;
    openedAt = Time::unscaledTime;
    LayerStack::Add(this);
}

void Layer::Close() {
    if (!open) return;
    LayerStack::Remove(this);
}

bool Layer::IsTop() const { return open && LayerStack::Top() == this; }

bool Layer::BackPressed() { return IsTop() && LayerStack::TakeBack(); }

double Layer::OpenSeconds() const { return Time::unscaledTime - openedAt; }

}  // namespace engine
