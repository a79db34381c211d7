// ScreenRelativePosition: pins an object to one side or corner of what the camera shows (or puts
// it at an offset from the middle), measuring in world units from the edge of its own picture
// rather than from its pivot, so that corner buttons stay in their corners whatever the window's
// proportions. The placement runs in the first frame, once more a second later, whenever the
// settings or the camera differ while the component is on, and whenever the window changes shape;
// with enabledWhilePlaying false the component turns itself off after that first frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "src/screens/horizontal_edge.h"
#include "src/screens/vertical_edge.h"

class ScreenRelativePosition : public engine::Component {
public:
    // Settings, changeable at run time.
    HorizontalEdge horizontalEdge = HorizontalEdge::NONE;
    VerticalEdge verticalEdge = VerticalEdge::NONE;
    // Gap to the top or bottom (or, with CENTER, how far above the middle), in world units.
    float horizontalMargin = 0.0f;
    // Gap to the left or right (or, with CENTER, how far right of the middle), in world units.
    float verticalMargin = 0.0f;
    bool enabledWhilePlaying = false;
    // Whose bounds give the extent; the renderer on the same object when not set.
    engine::Ref<engine::Renderer> renderer;

    // Places the object now.
    virtual void TransformPosition();
    // Places the object if a setting or the camera changed since the last placement.
    void CheckIfTransform();
    void RefreshPosition() { TransformPosition(); }
    // Whether a setting differs from the one the last placement used.
    bool isDirty() const;

    engine::Camera* MainCamera();
    engine::Transform* CameraTransform();

    // State of the last placement.
    HorizontalEdge _horizontalEdge = HorizontalEdge::NONE;
    VerticalEdge _verticalEdge = VerticalEdge::NONE;
    float _horizontalMargin = 0.0f;
    float _verticalMargin = 0.0f;
    float cameraSize = 0.0f;
    float cameraAspect = 0.0f;
    glm::vec3 cameraPosition{0.0f};
    // The renderer's bounds at the last placement; 0 until a renderer has been read.
    float leftX = 0.0f, centerX = 0.0f, rightX = 0.0f;
    float bottomY = 0.0f, centerY = 0.0f, topY = 0.0f;
    glm::vec3 newPosition{0.0f};

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Routine RecheckAfterASecond();

    engine::Ref<engine::Camera> mainCamera;
    // A window that changes shape re-places the object even when this component has switched
    // itself off after its first frame; otherwise a corner button would be left mid-screen or out
    // of view.
    engine::Subscription screenChanged;
};
