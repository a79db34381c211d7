// PanelResizer: the base of controllers whose screen is a canvas with a panel and a scrolling
// list. It gives cached lookups of the fixed children and keeps the rectangles its subclass names
// (RTransforms, read once at creation); those rectangles keep the offsets laid out in the scene.
//   "Canvas", "Canvas/Panel", "Canvas/Panel/List", ".../List/Viewport", ".../Viewport/Content"
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/rect_transform.h"

class PanelResizer : public engine::Component {
public:
    // The rectangles the subclass works with; none here.
    virtual std::vector<engine::RectTransform*> RTransforms() { return {}; }

    engine::GameObject* Canvas();
    engine::RectTransform* Panel();
    // The scrolling list's object (the engine has no scroll view of its own; the list's
    // children are laid out by whoever fills it).
    engine::GameObject* List();
    engine::RectTransform* Viewport();
    engine::RectTransform* Content();

    const std::vector<engine::Ref<engine::RectTransform>>& rTransformsKept() const { return rTransforms; }

protected:
    void Awake() override;

    std::vector<engine::Ref<engine::RectTransform>> rTransforms;

private:
    engine::RectTransform* RectAt(engine::Ref<engine::RectTransform>& cache, const char* path);

    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::GameObject> list;
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<engine::RectTransform> content;
};
