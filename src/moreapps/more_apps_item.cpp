// MoreAppsItem: showing an app and opening its link.
#include "src/moreapps/more_apps_item.h"

#include "engine/core/game_object.h"
#include "engine/platform/link_service.h"

void MoreAppsItem::Awake() {
    if (engine::GameObject* object = gameObject()->Find(LIGHT_PATH)) light = object->GetComponent<engine::SpriteRenderer>();
}

void MoreAppsItem::FindParts() {
    if (!name) {
        if (engine::GameObject* object = gameObject()->Find(NAME_PATH)) name = object->GetComponent<engine::Text>();
    }
    if (!icon) {
        if (engine::GameObject* object = gameObject()->Find(ICON_PATH))
            icon = object->GetComponent<engine::SpriteRenderer>();
    }
}

void MoreAppsItem::SetSimpleAppInfo(SimpleAppInfo info) {
    simpleAppInfo = std::move(info);
    FindParts();
    if (name) name->SetFitted(simpleAppInfo.Name, NAME_WIDTH);
    // A catalogue entry has no icon until its download arrives: the template's stays meanwhile.
    if (icon && simpleAppInfo.Icon) icon->sprite = simpleAppInfo.Icon;
}

void MoreAppsItem::SetIconSprite(std::shared_ptr<engine::Sprite> sprite) {
    FindParts();
    if (icon && sprite) icon->sprite = std::move(sprite);
}

engine::ReleaseGesture* MoreAppsItem::releaseGesture() const {
    return gameObject()->GetComponentInChildren<engine::ReleaseGesture>(true);
}

void MoreAppsItem::OnEnable() {
    if (engine::ReleaseGesture* gesture = releaseGesture()) {
        released = gesture->Released.Subscribe([this](engine::ReleaseGesture* g) { releaseGesture_Released(g); });
    }
}

void MoreAppsItem::OnDisable() { released.Reset(); }

void MoreAppsItem::releaseGesture_Released(engine::ReleaseGesture* gesture) {
    // A finger that slid off the item before lifting did not mean it.
    if (gesture && !gesture->GetTargetHitResult().Is2DHit()) return;
    engine::platform::LinkService::Open(simpleAppInfo.URL);
}

void MoreAppsItem::ChangeAlphaSprite(const engine::Color& newColor) {
    if (icon) icon->color = newColor;
    if (light) light->color = newColor.WithAlpha(newColor.a * 0.5f);
}
