// MoreAppsList: counting, measuring and the gesture wiring.
#include "src/moreapps/more_apps_list.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

engine::GameObject* MoreAppsList::ListObject() {
    if (!listObject) listObject = gameObject()->GetChild(0);
    return listObject.Get();
}

float MoreAppsList::screenHeight() { return 2.0f * engine::Camera::MainView().orthographicSize; }
float MoreAppsList::screenWidth() { return screenHeight() * engine::Camera::MainView().aspect(); }

glm::vec2 MoreAppsList::ColliderSize() const {
    auto* box = GetComponent<engine::BoxCollider2D>();
    return box ? box->size : glm::vec2(0.0f);
}

void MoreAppsList::SetColliderSize(glm::vec2 size) {
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->size = size;
}

void MoreAppsList::Awake() {
    // Centred on the parent's origin whatever the list's own position.
    if (auto* box = GetComponent<engine::BoxCollider2D>())
        box->offset = -glm::vec2(transform()->localPosition.x, transform()->localPosition.y);
    pan = GetComponent<engine::PanGesture>();
    press = GetComponent<engine::PressGesture>();
    release = GetComponent<engine::ReleaseGesture>();
}

void MoreAppsList::OnEnable() {
    if (press) {
        subscriptions.push_back(press->Pressed.Subscribe([this](engine::PressGesture*) {
            StopGlide();
            OnPressedExtra();
        }));
    }
    if (pan) {
        subscriptions.push_back(pan->PanStarted.Subscribe([this](engine::PanGesture*) {
            StopGlide();
            SetItemReleaseGestures(false);
            OnPanStartedExtra();
        }));
        subscriptions.push_back(pan->Panned.Subscribe([this](engine::PanGesture* gesture) {
            ChangePositionOnPanned();
            lastDeltaPosition = glm::vec2(gesture->LocalDeltaPosition());
        }));
        subscriptions.push_back(pan->PanCompleted.Subscribe([this](engine::PanGesture* gesture) {
            StopGlide();
            glide = StartRoutine(DumpOnEnd());
            lastDeltaPosition = glm::vec2(gesture->LocalDeltaPosition());
            SetItemReleaseGestures(true);
        }));
    }
    if (release) {
        subscriptions.push_back(release->Released.Subscribe([this](engine::ReleaseGesture*) { OnReleasedExtra(); }));
    }
}

void MoreAppsList::OnDisable() { subscriptions.clear(); }

void MoreAppsList::StopGlide() { StopRoutine(glide); }

std::vector<engine::GameObject*> MoreAppsList::LiveItems() {
    std::vector<engine::GameObject*> items;
    engine::GameObject* container = ListObject();
    if (!container) return items;
    for (const auto& child : container->children()) {
        if (!child->IsDestroyQueued()) items.push_back(child.get());
    }
    return items;
}

int MoreAppsList::ListChildCounts() {
    GetListParameters();
    return listChildCounts;
}

void MoreAppsList::GetListParameters() {
    listChildCounts = static_cast<int>(LiveItems().size());
    if (listChildCounts <= 0) return;
    rowSize = FindMaxRowSize();
    // An item's own pan must not keep the list from panning under the same finger.
    for (engine::PanGesture* itemPan : gameObject()->GetComponentsInChildren<engine::PanGesture>(true)) {
        if (pan && itemPan != pan && !pan->IsFriendly(itemPan)) pan->AddFriendlyGesture(itemPan);
    }
}

glm::vec2 MoreAppsList::FindMaxRowSize() {
    for (engine::GameObject* item : LiveItems()) {
        for (auto* box : item->GetComponentsInChildren<engine::BoxCollider2D>(true)) {
            const engine::Bounds b = box->bounds();
            rowSize = glm::max(rowSize, glm::vec2(b.size));
        }
        for (auto* renderer : item->GetComponentsInChildren<engine::Renderer>(true)) {
            const engine::Bounds b = renderer->bounds();
            rowSize = glm::max(rowSize, glm::vec2(b.size));
        }
    }
    if (rowSize.x == 0.0f && rowSize.y == 0.0f) return {2.0f, 2.0f};
    return rowSize;
}

void MoreAppsList::SetItemReleaseGestures(bool on) {
    engine::GameObject* container = ListObject();
    if (!container) return;
    for (auto* gesture : container->GetComponentsInChildren<engine::ReleaseGesture>(true)) gesture->SetEnabled(on);
}

void MoreAppsList::ClearList() {
    for (engine::GameObject* item : LiveItems()) engine::Destroy(item);
    listObjects.clear();
}
