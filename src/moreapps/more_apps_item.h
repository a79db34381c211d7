// MoreAppsItem: one item of the more-apps carousel: the app's name at "App/AppName/Text", its
// icon at "App/Icon" with a glow at "App/Icon/Light", and a release gesture below it. A tap
// (released over the item) opens the app's link; the carousel switches the release gesture off
// while it is dragged, so a drag never does.
#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/release_gesture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "src/moreapps/arc_list_item.h"
#include "src/moreapps/simple_app_info.h"

class MoreAppsItem : public ArcListItem {
public:
    static constexpr const char* NAME_PATH = "App/AppName/Text";
    static constexpr const char* ICON_PATH = "App/Icon";
    static constexpr const char* LIGHT_PATH = "App/Icon/Light";
    // Widest an app's name may be drawn under its icon, in the item's units (a little over the icon).
    static constexpr float NAME_WIDTH = 3.4f;

    const SimpleAppInfo& GetSimpleAppInfo() const { return simpleAppInfo; }
    void SetSimpleAppInfo(SimpleAppInfo info);
    std::shared_ptr<engine::Sprite> Icon() const { return icon ? icon->sprite : nullptr; }
    void SetIconSprite(std::shared_ptr<engine::Sprite> sprite);
    engine::ReleaseGesture* releaseGesture() const;

    void ChangeAlphaSprite(const engine::Color& newColor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindParts();
    void releaseGesture_Released(engine::ReleaseGesture* gesture);

    SimpleAppInfo simpleAppInfo;
    engine::Text* name = nullptr;
    engine::SpriteRenderer* icon = nullptr;
    engine::SpriteRenderer* light = nullptr;
    engine::Subscription released;
};
