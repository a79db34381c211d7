// MoreAppsButton: touch feedback for a picture on the more-apps screen: pressed, it shrinks to
// `scale` of its size in 0.1 s; released, or once the press turns into a drag, it grows back.
// Its release gesture waits for its pan gesture to fail, so a press that became a drag gives
// no release.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

#include "engine/core/component.h"

class MoreAppsButton : public engine::Component {
public:
    bool IsScalable = true;
    std::shared_ptr<engine::Sprite> DefaultImage;
    glm::vec2 scale{0.8f, 0.8f};

    std::shared_ptr<engine::Sprite> Image() const;
    void SetImage(std::shared_ptr<engine::Sprite> sprite);
    engine::Color OriginalColor() const { return originalColor; }
    void SetStartScale(glm::vec3 value) { startScale = value; }
    void ResetScale();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void scaleDownButton();
    void scaleUpButton();
    engine::Routine ScaleButton(glm::vec2 newScale, float time);

    engine::Color originalColor = engine::Color::WHITE;
    glm::vec3 startScale{1.0f};
    std::vector<engine::Subscription> subscriptions;
};
