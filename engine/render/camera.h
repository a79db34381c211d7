// Camera: the orthographic view of the 2D world. Orthographic size 5 shows 10 world units from the
// bottom of the screen to the top; the width follows the screen's aspect. The camera stands at
// z = -100 looking towards +z, so objects at depths -50 to -90 (popups) are in front of the scene.
// Screen points are pixels with the origin at the top left, as pointer events arrive.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/render/color.h"

namespace engine {

class GameObject;

// How a view adapts to the window's shape. Scenes are laid out for `designAspect` (16:9): a
// window narrower than that, down to `minAspect` (4:3), sees more height instead of less width, so
// the whole designed width stays in view; a window narrower still, or taller than wide, shows the
// `minAspect` view centred with bars above and below. Wider windows see more width. Zero switches
// a rule off.
struct ViewShape {
    float designAspect = 16.0f / 9.0f;
    float minAspect = 4.0f / 3.0f;
};

// The numbers of one view, usable without a camera object (tests, the default view).
struct CameraView {
    glm::vec2 center{0.0f};
    // Half the visible height in world units: the camera's own size, raised for a narrow view.
    float orthographicSize = 5.0f;
    // The rectangle drawn into, in pixels of the screen: the whole screen unless bars are needed.
    glm::vec2 origin{0.0f};
    int pixelWidth = 1280;
    int pixelHeight = 720;

    // The view of a camera of `size` on a screen of `screenWidth` x `screenHeight` pixels.
    static CameraView Fit(glm::vec2 center, float size, int screenWidth, int screenHeight, const ViewShape& shape);

    float pixelsPerUnit() const { return static_cast<float>(pixelHeight) / (2.0f * orthographicSize); }
    float aspect() const { return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight); }
    // x, y in pixels from the top left of the screen.
    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    glm::vec3 ScreenToWorld(const glm::vec2& screen, float z = 0.0f) const;
};

class Camera : public Component {
public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.0f;
    static constexpr float DEFAULT_Z = -100.0f;
    static inline const Color DEFAULT_BACKGROUND = Color::FromHex(0x0c0a16);

    float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    Color backgroundColor = DEFAULT_BACKGROUND;
    // The colour of the bars beside a view that does not fill the screen.
    static constexpr Color BAR_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        ViewShape shape;
        std::vector<Camera*> enabledCameras;
    };
    // How every camera's view adapts to the window's shape (tests may switch the rules off).
    static inline ViewShape& shape = Context<State>().shape;

    // The first enabled camera on an active object, in the order they were enabled; null if none.
    static Camera* main();
    // An object named `name` at (0, 0, -100) carrying a camera: what every scene starts with.
    static Camera* Create(const char* name = "Main Camera", GameObject* parent = nullptr);
    // The main camera's view of the current screen, or the default view when there is no camera.
    static CameraView MainView();

    // Width ÷ height of what the camera shows (of its view, not of the window when there are bars).
    float aspect() const;
    CameraView View() const;
    // Screen point: x, y in pixels from the top left; z is the world z of the point.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<Camera*>& enabledCameras = Context<State>().enabledCameras;
};

}  // namespace engine
