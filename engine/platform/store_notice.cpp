#include "engine/platform/store_notice.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/resources/preferences.h"

namespace engine::platform {

namespace {

constexpr float BANNER_HEIGHT = 0.9f;
constexpr float DEPTH = -97.0f;

std::shared_ptr<Sprite> BannerSprite() {
    static const std::shared_ptr<Sprite> square =
        Sprite::FromSvgText("notice-square",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                            "<rect width='100' height='100' fill='white'/></svg>");
    return square;
}

}  // namespace

StoreNotice* StoreNotice::Current() { return current.Get(); }

void StoreNotice::Sync() {
    std::string message = Preferences::TakeNotice();
    if (message.empty()) return;
    Log::Warning("notice shown: " + message);
    GameObject* root = GameObject::Create(OBJECT_NAME);
    DontDestroyOnLoad(root);
    root->AddComponent<StoreNotice>()->Build(std::move(message));
}

void StoreNotice::Build(std::string message) {
    current = this;
    message_ = std::move(message);
    shownFor = 0.0;
    const CameraView view = Camera::MainView();
    const float width = view.orthographicSize * view.aspect() * 2.0f;

    GameObject* band = GameObject::Create("Band", gameObject());
    auto* back = band->AddComponent<SpriteRenderer>();
    back->sprite = BannerSprite();
    back->size = {width, BANNER_HEIGHT};
    back->color = Color::FromHex(0x7a1238).WithAlpha(0.92f);
    back->sortingOrder = SORTING_ORDER;

    GameObject* line = GameObject::Create("Message", gameObject());
    line->transform.localPosition = {0.0f, 0.0f, -0.05f};
    line->AddComponent<RectTransform>()->size = {width - 0.6f, BANNER_HEIGHT};
    auto* label = line->AddComponent<Text>();
    label->text = message_;
    label->fontSize = 0.32f;
    label->color = Color::WHITE;
    label->sortingOrder = SORTING_ORDER + 1;
    FollowCamera();
}

void StoreNotice::FollowCamera() {
    const CameraView view = Camera::MainView();
    gameObject()->transform.localPosition = {view.center.x, view.center.y + view.orthographicSize - BANNER_HEIGHT * 0.5f,
                                             DEPTH};
}

void StoreNotice::LateUpdate() {
    shownFor += Time::unscaledDeltaTime;
    if (shownFor >= SHOWN_SECONDS) {
        Destroy(gameObject());
        return;
    }
    FollowCamera();
}

void StoreNotice::OnDestroy() {
    if (current.Get() == this) current = nullptr;
}

}  // namespace engine::platform
