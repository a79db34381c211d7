// PanelResizer: the cached lookups and the kept rectangles.
#include "src/screens/panel_resizer.h"

void PanelResizer::Awake() {
    for (engine::RectTransform* rect : RTransforms()) {
        if (rect) rTransforms.emplace_back(rect);
    }
}

engine::GameObject* PanelResizer::Canvas() {
    if (!canvas) canvas = gameObject()->Find("Canvas");
    return canvas.Get();
}

engine::RectTransform* PanelResizer::RectAt(engine::Ref<engine::RectTransform>& cache, const char* path) {
    if (!cache) {
        if (engine::GameObject* object = gameObject()->Find(path))
            cache = object->GetComponent<engine::RectTransform>();
    }
    return cache.Get();
}

engine::RectTransform* PanelResizer::Panel() { return RectAt(panel, "Canvas/Panel"); }

engine::GameObject* PanelResizer::List() {
    if (!list) list = gameObject()->Find("Canvas/Panel/List");
    return list.Get();
}

engine::RectTransform* PanelResizer::Viewport() { return RectAt(viewport, "Canvas/Panel/List/Viewport"); }

engine::RectTransform* PanelResizer::Content() { return RectAt(content, "Canvas/Panel/List/Viewport/Content"); }
