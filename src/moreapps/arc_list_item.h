// ArcListItem: what an item of the arc carousel offers the list: a tint whose alpha the list
// lowers towards the sides of the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"

class ArcListItem : public engine::Component {
public:
    virtual void ChangeAlphaSprite(const engine::Color& newColor) = 0;
};
