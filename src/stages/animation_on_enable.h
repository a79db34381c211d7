// AnimationOnEnable: plays the default clip of the Animation on the same object each time the
// object is switched on. For displays that other code restarts by hiding and showing them (the
// combo badges, the miss-streak warning): each showing replays its entrance.
#pragma once

#include "engine/core/component.h"

class AnimationOnEnable : public engine::Component {
protected:
    void OnEnable() override;
};
