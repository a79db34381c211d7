// IconScaler: resizes a downloaded icon to the square the screen asks for, with bilinear
// filtering, replacing the image so the unscaled pixels are not kept.
#pragma once

#include "engine/render/image.h"

class IconScaler {
public:
    static void ResizeBilinear(engine::Image& image, int width, int height);
};
