// BackdropFitter: keeps a scene's backdrop picture covering the whole view, also when the window
// changes shape while the scene is shown (a resize, full screen on or off). A wider view stretches
// the picture sideways (its edges are plain walls and floor); a narrower one, which the camera
// shows taller, scales it up evenly and lets its sides fall outside the view.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

class BackdropFitter : public engine::Component {
public:
    // The picture's own proportions: the size it is drawn at in a 16:9 view.
    glm::vec2 artSize{17.8f, 10.0f};

    // The size that covers the main camera's present view.
    static glm::vec2 SizeFor(glm::vec2 artSize);

protected:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};
